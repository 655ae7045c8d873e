#pragma once
// ShoeModifer: the pair of shoes. The first runner to touch them wears them at once: faster top
// speed and acceleration, both shoe models, the shoe animation. A runner in shoes stops by its
// own rule, so Stop is never reached in play.

#include "modifiers/pick_up.hpp"

class ShoeModifer : public PickUp {
    LS_OBJECT(ShoeModifer, PickUp, "ShoeModifer")
public:
    // Speeds of the config's shoeSpeed, unless the runner already wears shoes.
    static void ApplyShoe(RunnerMotion& i_PlayerScript) { Apply(StaticType(), i_PlayerScript); }
    // Makes this pick-up the runner's modifier: handler, kind, models, animation.
    template <class Runner> void SetupShoe(Runner& i_PlayerScript) { Equip(i_PlayerScript); }
};
