#pragma once
// PlayerV2: the player's person. It runs along its own path through a path follower and owns
// the speed model: each step writes its speed into the follower. Holding the screen accelerates
// it, letting go makes it coast to a stop; at the end of the path it boards the bus.

#include <vector>

#include "core/scale_punch.hpp"
#include "platform/anim/animator.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/tween/ease.hpp"
#include "runner/imodifiers.hpp"

class PlayerV2 : public ls::Component {
    LS_OBJECT(PlayerV2, ls::Component, "PlayerV2")
public:
    // The kind of pick-up carried; always set and cleared together with ImodifiersInterface.
    enum class PlayerModifier { None = 0, SkateBoard = 1, Bicycle = 2, shoe = 3 };

    // The ride models on the runner.
    struct ModifiersReferences {
        ls::Ref<ls::GameObject> Skateboard;
        ls::Ref<ls::GameObject> Bicycle;
        std::vector<ls::Ref<ls::GameObject>> shoe; // the two shoe models
        static void Reflect(ls::FieldTable<ModifiersReferences>& t);
    };

    // Seconds of the on-foot button's press feedback.
    static constexpr float I_ScaleTime = 0.09f;
    // The runner of the current level: the last one created.
    static inline ls::Ref<PlayerV2> Instance;

    float Max_Speed = 0;
    float AccelerationRate = 0;
    float DecellerationRate = 0;
    PlayerModifier PlayerEquipedModifer = PlayerModifier::None;
    // The animator shows standing (true) or moving (false): decides whether a start or a stop
    // trigger is due.
    bool Stopped = false;
    bool Injured = false;
    ls::Ref<ls::Path> PathSpline;
    ls::Ref<ls::PathFollower> PathFollower;
    InterfaceRef<Imodifiers> ImodifiersInterface;
    ModifiersReferences ModifierReferences;
    ls::Ref<ls::Animator> Animator;
    ls::Ref<ls::GameObject> SkateBoardSkin;
    ls::Ref<ls::GameObject> NormalSkin;
    ls::Ref<ls::GameObject> BicycleSkin;
    ls::Ref<ls::GameObject> SkateShoesSkin;
    float PunchScale = 1;
    float PunchEaseTime = 0;
    ls::Ease Punchase = ls::Ease::OutQuad;

    // One acceleration step (the pointer is held).
    void Run(bool i_AnimateRun);
    // One coasting step (the pointer is not held).
    void DecreaseSpeedGradually();
    // Shows the runner at rest; never changes speeds.
    void Stop();
    // Puts the follower on i_Spline, or back on PathSpline without one.
    void SetSpline(ls::Ref<ls::Path> i_Spline);
    // Drops the carried pick-up.
    void NoModifier();
    // Ends an injury.
    void Heal();
    // Hides the ride models and the skins before a pick-up equips.
    void TurnOffAllModifiers();
    // Scale punch; always comes back to the runner's resting scale.
    void PunchIn();
    // For authoring: finds the skateboard model and the animator.
    void GetReferences();

    // The current speed (distance along the path per second); may be slightly below 0 at rest.
    float CurrentSpeed() const { return speed; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(ls::FieldTable<PlayerV2>& t);

private:
    void DetermineRunType();
    void AllSeatsOccupied();
    void OnLevelLoaded();
    void AssignNoModifierButton();
    void OnEndReached(double overshoot);
    void OnFootButtonUp();
    void TakeHumanSpeeds();
    void ShowChangePuff();
    void PopOnFootButton(float scale);
    ls::GameObject& Shoe(size_t index) const;

    float speed = 0;
    ScalePunch m_Punch; // PunchIn and PunchOut, back to the scale before the punch
    bool m_EndReachedSubscribed = false;
};

LS_ENUM_NAMES(PlayerV2::PlayerModifier, {PlayerV2::PlayerModifier::None, "None"},
              {PlayerV2::PlayerModifier::SkateBoard, "SkateBoard"},
              {PlayerV2::PlayerModifier::Bicycle, "Bicycle"},
              {PlayerV2::PlayerModifier::shoe, "shoe"});
