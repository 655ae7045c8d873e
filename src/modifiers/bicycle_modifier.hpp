#pragma once
// BicycleModifier: the bicycle pick-up. The first runner to touch it rides it at once (no
// button mode): faster top speed and acceleration, the bicycle model, the cycling animations.

#include "platform/scene/component.hpp"
#include "runner/ibot_interface.hpp"
#include "runner/imodifiers.hpp"

class PlayerV2;
class IOBots;

class BicycleModifier : public ls::Component, public Imodifiers, public IBotInterface {
    LS_OBJECT(BicycleModifier, ls::Component, "BicycleModifier")
public:
    // Seconds of a modifier button's pops.
    static constexpr float I_ScaleTime = 0.09f;

    // Speeds of the config's bicycleSpeed and a puff, unless the runner already rides one.
    static void ApplyBicycle(PlayerV2& i_PlayerScript);
    static void ApplyBicycle(IOBots& i_PlayerScript);
    // Makes this pick-up the runner's modifier: handler, kind, model, animation.
    void SetupBicycle(PlayerV2& i_PlayerScript);
    void SetupBicycle(IOBots& i_PlayerScript);
    // Binds the ride button like the skateboard does; the contact never enters button mode.
    void AssignButons(PlayerV2& playerScript);

    void OnContact(ls::Collider& other) override;
    void Move(PlayerV2& i_PlayerScript) override;
    void Stop(PlayerV2& i_PlayerScript) override;
    void Move(IOBots& ibot) override;
    void Stop(IOBots& ibot) override;

    void OnTriggerEnter(ls::Collider& other) override { OnContact(other); }

    static void Reflect(ls::FieldTable<BicycleModifier>&) {}

private:
    void Setup(PlayerV2& playerScript);
};
