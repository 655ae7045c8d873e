#pragma once
// ScateBoardModifier: the skateboard pick-up. The first runner to touch it rides it: faster top
// speed and acceleration, the board under its feet, the skate animations. With the HUD's
// modifier buttons on, the player's speed only changes once the ride button is pressed.

#include "modifiers/pick_up.hpp"

class ScateBoardModifier : public PickUp {
    LS_OBJECT(ScateBoardModifier, PickUp, "ScateBoardModifier")
public:
    // Speeds of the config's SkateBoardSpeed, unless the runner already rides a skateboard.
    static void ApplySkateBoard(RunnerMotion& i_PlayerScript) {
        Apply(StaticType(), i_PlayerScript);
    }
    // Makes this pick-up the runner's modifier: handler, kind, model, animation.
    template <class Runner> void SetupSkateBoard(Runner& i_PlayerScript) { Equip(i_PlayerScript); }
};
