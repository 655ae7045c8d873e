#pragma once
// ShoeModifer: the pair of shoes. The first runner to touch them wears them at once: faster top
// speed and acceleration, both shoe models, the shoe animation. A runner in shoes stops by its
// own rule, so Stop is never reached in play.

#include "platform/scene/component.hpp"
#include "runner/ibot_interface.hpp"
#include "runner/imodifiers.hpp"

class PlayerV2;
class IOBots;

class ShoeModifer : public ls::Component, public Imodifiers, public IBotInterface {
    LS_OBJECT(ShoeModifer, ls::Component, "ShoeModifer")
public:
    // Seconds of a modifier button's pops.
    static constexpr float I_ScaleTime = 0.09f;

    // Speeds of the config's shoeSpeed (and a puff on the player), unless already in shoes.
    static void ApplyShoe(PlayerV2& i_PlayerScript);
    static void ApplyShoe(IOBots& i_PlayerScript);
    // Makes this pick-up the runner's modifier: handler, kind, both shoes, animation.
    void SetupShoe(PlayerV2& i_PlayerScript);
    void SetupShoe(IOBots& i_PlayerScript);
    // Binds the ride button like the skateboard does; the contact never enters button mode.
    void AssignButons(PlayerV2& playerScript);

    void OnContact(ls::Collider& other) override;
    void Move(PlayerV2& i_PlayerScript) override;
    void Stop(PlayerV2& i_PlayerScript) override;
    void Move(IOBots& ibot) override;
    void Stop(IOBots& ibot) override;

    void OnTriggerEnter(ls::Collider& other) override { OnContact(other); }

    static void Reflect(ls::FieldTable<ShoeModifer>&) {}

private:
    void Setup(PlayerV2& playerScript);
};
