#pragma once
// PickUp: what the three pick-ups (ScateBoardModifier, BicycleModifier, ShoeModifer) share. The
// first runner to touch one takes it: the pick-up raises the runner's speeds to its Gameplay
// record, shows its model, switches the animation and from then on serves as the runner's
// modifier handler (Imodifiers for the player, IBotInterface for a rival). What sets the three
// apart (speeds, triggers, models, skins, puffs, button mode) is one table in pick_up.cpp.
//
// A pick-up is used once: the first contact of any collider deactivates its object. The
// component stays alive, because the runner keeps calling it through the interface.

#include "platform/scene/component.hpp"
#include "runner/ibot_interface.hpp"
#include "runner/imodifiers.hpp"

class RunnerMotion;
struct PickUpRule;

class PickUp : public ls::Component, public Imodifiers, public IBotInterface {
    LS_OBJECT(PickUp, ls::Component, "PickUp")
public:
    // Seconds of the ride button's pops.
    static constexpr float I_ScaleTime = 0.09f;

    // Button mode: shows the ride button and binds its press and release to this pick-up.
    void AssignButons(PlayerV2& playerScript);

    void OnContact(ls::Collider& other) override;
    void Move(PlayerV2& i_PlayerScript) override;
    void Stop(PlayerV2& i_PlayerScript) override;
    void Move(IOBots& ibot) override;
    void Stop(IOBots& ibot) override;

    void OnTriggerEnter(ls::Collider& other) override { OnContact(other); }

protected:
    PickUp() = default;

    // The speeds of the kind's Gameplay record and, where the kind shows one, a puff; nothing
    // when the runner already rides this kind.
    static void Apply(const ls::TypeInfo& kind, RunnerMotion& runner);
    // Makes this pick-up the runner's modifier: handler, kind, model, animation (and, for the
    // player, the end of an injury).
    void Equip(PlayerV2& player);
    void Equip(IOBots& bot);

private:
    void ContactPlayer(PlayerV2& player);
    void ContactRival(IOBots& bot);
    void Setup(PlayerV2& playerScript);
    const PickUpRule& Rule() const;
};
