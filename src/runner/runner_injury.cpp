#include "runner/runner_injury.hpp"

#include "core/game_config.hpp"
#include "platform/content/content.hpp"
#include "platform/physics/physics.hpp"
#include "platform/tween/tween.hpp"
#include "runner/runner_motion.hpp"
#include "traffic/cars.hpp"

using BrindleSDK::GameConfig;

namespace {
void Say(const char* line) {
    if (line) ls::Log::Debug(line);
}
} // namespace

void RunnerInjury::Reflect(ls::FieldTable<RunnerInjury>& t) {
    t.Field("Ragdoll", &RunnerInjury::Ragdoll)
        .Field("CanbehitAgaomTime", &RunnerInjury::CanbehitAgaomTime)
        .Field("Spline", &RunnerInjury::Spline);
}

void RunnerInjury::OnTriggerEnter(ls::Collider& other) {
    const ls::GameObject& hitter = other.GetGameObject();
    const bool isCar = hitter.CompareTag("car");
    if (!isCar && !hitter.CompareTag("GhumnayWala")) return;
    Say(m_logs.Contact);
    if (gothit) return;
    Say(m_logs.Hit);

    RunnerMotion& runner = Runner();
    if (runner.Injured) {
        MakePlayerDead();
        Say(m_logs.Dead);
        return;
    }
    if (runner.Ride() != RunnerMotion::RideKind::None) {
        // Losing the ride is the whole penalty: no protection, input and the car carry on.
        runner.NoModifier();
        Say(m_logs.Dropped);
        OnPickUpDropped();
        return;
    }
    Say(m_logs.Injuring);
    MakePlayerInjured();
    if (isCar) {
        ls::Ref<Cars> car = hitter.GetComponent<Cars>();
        car->Stop();
        OnCarStopped();
    }
}

void RunnerInjury::MakePlayerInjured() {
    Say(m_logs.Injured);
    RunnerMotion& runner = Runner();
    runner.Injured = true;
    gothit = true;
    // The runner's speed stays: it coasts on from it while it cannot run.
    const auto& gameplay = GameConfig::Instance()->Gameplay;
    runner.AccelerationRate = gameplay.InjuredHuman.AccelearationRate;
    runner.Max_Speed = gameplay.InjuredHuman.MaxSpeed;
    runner.PathFollower->SetFollowSpeed(0);
    SetCanMove(false);
    OnInjured();

    // Unscaled, so an injury runs its course while the settings panel pauses the game. The
    // calls belong to this handler and are dropped with the runner's level.
    ls::Tweens::DelayedCall(
        *this, NoRunTime, [this] { CanmoveMethod(); }, true);
    ls::Tweens::DelayedCall(
        *this, CanbehitAgaomTime, [this] { gothit = false; }, true);
    ls::Tweens::DelayedCall(
        *this, gameplay.HealingTime, [this] { Runner().Heal(); }, true);
}

void RunnerInjury::MakePlayerDead() {
    if (!Ragdoll) return;
    const ls::Transform& at = GetTransform();
    // Under the runner's parent, so the body goes with the level instead of lying in the next.
    ls::Instantiate(GetWorld(), Ragdoll, at.GetPosition(), at.GetRotation(), at.GetParent());
}

void RunnerInjury::CanmoveMethod() {
    // A runner that reached the bus meanwhile has boarded: it must not run on at the door.
    if (Runner().PathFollower->GetPercent() >= 1.0) return;
    SetCanMove(true);
}
