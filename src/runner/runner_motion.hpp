#pragma once
// RunnerMotion: what the player's runner (PlayerV2) and the rivals (IOBots) share. The speed
// model (accelerate while running, coast to a stop), the start and stop animations, the ride
// models and the carried pick-up as the runner sees it. The two runners add who drives them,
// their own on-foot speeds and what happens at the end of the path.
//
// Who calls what:
//   Run, DecreaseSpeedGradually     the driver: InputController (player) or the bot's own step
//   Stop                            the coasting step at rest, the end of the path
//   NoModifier, Heal                the injury handlers (and the on-foot button)
//   Ride, ModifierReferences        the pick-ups, which equip and drop the ride models

#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/path/path_follower.hpp"
#include "runner/ride_handler.hpp"

namespace BrindleSDK {
struct ModifierProperties;
struct Gameplay;
} // namespace BrindleSDK

class RunnerMotion : public ls::Component {
    LS_OBJECT(RunnerMotion, ls::Component, "RunnerMotion")
public:
    // The kind of pick-up carried (PlayerV2::PlayerModifier and IOBots::Botmodifier).
    enum class RideKind { None = 0, SkateBoard = 1, Bicycle = 2, shoe = 3 };

    // The ride models on the runner; a rival's Bicycle may be absent.
    struct ModifiersReferences {
        ls::Ref<ls::GameObject> Skateboard;
        ls::Ref<ls::GameObject> Bicycle;
        std::vector<ls::Ref<ls::GameObject>> shoe; // the two shoe models
        static void Reflect(ls::FieldTable<ModifiersReferences>& t);
    };

    // Seconds of the on-foot button's press feedback.
    static constexpr float I_ScaleTime = 0.09f;

    float Max_Speed = 0;
    float AccelerationRate = 0;
    float DecellerationRate = 0;
    // The animator shows standing (true) or moving (false): decides whether a start or a stop
    // trigger is due.
    bool Stopped = false;
    bool Injured = false;
    ls::Ref<ls::Path> PathSpline;
    ls::Ref<ls::PathFollower> PathFollower;
    ModifiersReferences ModifierReferences;
    ls::Ref<ls::Animator> Animator;

    // One acceleration step of the frame's (or physics step's) time.
    void Run(bool i_AnimateRun);
    // One coasting step.
    void DecreaseSpeedGradually();
    // Shows the runner at rest; never changes speeds.
    void Stop();
    // Drops the carried pick-up.
    virtual void NoModifier() = 0;
    // Ends an injury: back to the on-foot speeds, unless a pick-up is carried.
    void Heal();

    // The kind of pick-up carried.
    virtual RideKind Ride() const = 0;
    // Shows or hides one ride model (both shoes for `shoe`). A rival may lack a bicycle.
    void ShowRideModel(RideKind kind, bool active);
    // A ChangePuff from the pool one unit above the runner.
    void ShowChangePuff();

    // The current speed (distance along the path per second); may be slightly below 0 at rest.
    float CurrentSpeed() const { return speed; }
    // A rival bot, not the player's runner: the pick-ups and the logs tell them apart.
    bool IsRival() const { return m_rival; }

    // The authored fields both runners have; each adds its own.
    static void Reflect(ls::FieldTable<RunnerMotion>& t);

protected:
    using SpeedRecord = BrindleSDK::ModifierProperties BrindleSDK::Gameplay::*;
    // `onFoot`: the Gameplay record of the runner's on-foot speeds.
    RunnerMotion(bool rival, SpeedRecord onFoot) : m_rival(rival), m_onFoot(onFoot) {}

    // The carried pick-up's Move; false when no pick-up is set.
    virtual bool MoveRide() = 0;
    // The carried pick-up's Stop.
    virtual void StopRide() = 0;
    virtual void OnEndReached(double overshoot) = 0;

    // MoveRide for a runner of type Self that holds its pick-up as `ride`.
    template <class Self> bool MoveRideOf(const InterfaceRef<RideHandler<Self>>& ride) {
        if (!ride) return false;
        ride.Get()->Move(static_cast<Self&>(*this));
        return true;
    }
    const BrindleSDK::ModifierProperties& OnFootSpeeds() const;

    // Takes the follower of the runner's own object, subscribes OnEndReached once for the
    // runner's life (a re-activated runner must not board twice) and puts it on PathSpline when
    // it has no path.
    void TakePathFollower();
    void TakeOnFootSpeeds();
    // Hides the skateboard, the bicycle and, when worn, the shoes.
    void HideRideModels();
    // Hides the shoes and fires "empty": the shoes are dropped.
    void DropShoes();

    float speed = 0;
    float walktime = 0; // reset by Stop; nothing reads it (only the rivals save it)

private:
    void DetermineRunType();
    ls::GameObject& Shoe(size_t index) const;

    bool m_rival;
    SpeedRecord m_onFoot;
    bool m_EndReachedSubscribed = false;
};

LS_ENUM_NAMES(RunnerMotion::RideKind, {RunnerMotion::RideKind::None, "None"},
              {RunnerMotion::RideKind::SkateBoard, "SkateBoard"},
              {RunnerMotion::RideKind::Bicycle, "Bicycle"}, {RunnerMotion::RideKind::shoe, "shoe"});
