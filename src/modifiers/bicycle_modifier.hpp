#pragma once
// BicycleModifier: the bicycle pick-up. The first runner to touch it rides it at once (no
// button mode): faster top speed and acceleration, the bicycle model, the cycling animations.

#include "modifiers/pick_up.hpp"

class BicycleModifier : public PickUp {
    LS_OBJECT(BicycleModifier, PickUp, "BicycleModifier")
public:
    // Speeds of the config's bicycleSpeed and a puff, unless the runner already rides one.
    static void ApplyBicycle(RunnerMotion& i_PlayerScript) { Apply(StaticType(), i_PlayerScript); }
    // Makes this pick-up the runner's modifier: handler, kind, model, animation.
    template <class Runner> void SetupBicycle(Runner& i_PlayerScript) { Equip(i_PlayerScript); }
};
