#pragma once
// PlayerV2: the player's person. It runs along its own path through a path follower with the
// speed model it shares with the rivals (RunnerMotion): holding the screen accelerates it,
// letting go makes it coast to a stop; at the end of the path it boards the bus. On top of the
// shared motion it has the skins, the scale punch and the HUD's on-foot button.

#include "core/scale_punch.hpp"
#include "platform/tween/ease.hpp"
#include "runner/imodifiers.hpp"
#include "runner/runner_motion.hpp"

class PlayerV2 : public RunnerMotion {
    LS_OBJECT(PlayerV2, RunnerMotion, "PlayerV2")
public:
    // The kind of pick-up carried; always set and cleared together with ImodifiersInterface.
    using PlayerModifier = RideKind;

    // The runner of the current level: the last one created.
    static inline ls::Ref<PlayerV2> Instance;

    PlayerModifier PlayerEquipedModifer = PlayerModifier::None;
    InterfaceRef<Imodifiers> ImodifiersInterface;
    ls::Ref<ls::GameObject> SkateBoardSkin;
    ls::Ref<ls::GameObject> NormalSkin;
    ls::Ref<ls::GameObject> BicycleSkin;
    ls::Ref<ls::GameObject> SkateShoesSkin;
    float PunchScale = 1;
    float PunchEaseTime = 0;
    ls::Ease Punchase = ls::Ease::OutQuad;

    PlayerV2();

    // Puts the follower on i_Spline, or back on PathSpline without one.
    void SetSpline(ls::Ref<ls::Path> i_Spline);
    // Drops the carried pick-up.
    void NoModifier() override;
    // Hides the ride models and the skins before a pick-up equips.
    void TurnOffAllModifiers();
    // Scale punch; always comes back to the runner's resting scale.
    void PunchIn();
    // For authoring: finds the skateboard model and the animator.
    void GetReferences();

    RideKind Ride() const override { return PlayerEquipedModifer; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(ls::FieldTable<PlayerV2>& t);

private:
    bool MoveRide() override { return MoveRideOf(ImodifiersInterface); }
    void StopRide() override { ImodifiersInterface->Stop(*this); }
    void OnEndReached(double overshoot) override;
    void AllSeatsOccupied();
    void OnLevelLoaded();
    void AssignNoModifierButton();
    void OnFootButtonUp();
    void PopOnFootButton(float scale);

    ScalePunch m_Punch; // PunchIn and PunchOut, back to the scale before the punch
};
