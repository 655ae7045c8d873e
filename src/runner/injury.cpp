#include "runner/injury.hpp"

#include "core/game_config.hpp"
#include "feedback/camera_shake.hpp"
#include "feedback/haptics_manager.hpp"
#include "feedback/sound_manager.hpp"
#include "platform/content/content.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/world.hpp"
#include "platform/tween/tween.hpp"
#include "runner/input_controller.hpp"
#include "runner/player_runner.hpp"
#include "traffic/cars.hpp"

using BrindleSDK::GameConfig;

void Injury::Reflect(ls::FieldTable<Injury>& t) {
    t.Field("Ragdoll", &Injury::Ragdoll)
        .Field("CanbehitAgaomTime", &Injury::CanbehitAgaomTime)
        .Field("Spline", &Injury::Spline)
        .Field("PlayerV2Script", &Injury::PlayerV2Script);
}

void Injury::GetRef() {
    Spline = GetComponent<ls::PathFollower>();
    PlayerV2Script = GetComponent<PlayerV2>();
}

void Injury::OnTriggerEnter(ls::Collider& other) {
    const ls::GameObject& hitter = other.GetGameObject();
    const bool isCar = hitter.CompareTag("car");
    if (!isCar && !hitter.CompareTag("GhumnayWala")) return;
    ls::Log::Debug("COliisoin Detcetd by INjured Scrtipt");
    if (gothit) return;
    ls::Log::Debug("git hit ");

    PlayerV2& runner = *PlayerV2Script;
    if (runner.Injured) {
        MakePlayerDead();
        ls::Log::Debug("dead wa");
        return;
    }
    if (runner.PlayerEquipedModifer != PlayerV2::PlayerModifier::None) {
        // Losing the ride is the whole penalty: no protection, input and the car carry on.
        runner.NoModifier();
        ls::Log::Debug("checkwa");
        PopAndShake();
        return;
    }
    ls::Log::Debug("injuredwa");
    MakePlayerInjured();
    if (isCar) {
        ls::Ref<Cars> car = hitter.GetComponent<Cars>();
        car->Stop();
        SoundManager::Instance()->PlayHorn(HornVolume);
    }
}

void Injury::MakePlayerInjured() {
    ls::Log::Debug("Make pLaye injuerd call");
    PlayerV2& runner = *PlayerV2Script;
    runner.Injured = true;
    gothit = true;
    runner.PathFollower->SetFollowSpeed(0);
    // The runner's speed stays: it coasts on from it while it cannot run.
    const auto& gameplay = GameConfig::Instance()->Gameplay;
    runner.AccelerationRate = gameplay.InjuredHuman.AccelearationRate;
    runner.Max_Speed = gameplay.InjuredHuman.MaxSpeed;
    InputController::Instance->CanMove = false;
    PopAndShake();

    // Unscaled, so an injury runs its course while the settings panel pauses the game. The
    // calls belong to this handler and are dropped with the runner's level.
    ls::Tweens::DelayedCall(
        *this, NoRunTime, [this] { CanmoveMethod(); }, true);
    ls::Tweens::DelayedCall(
        *this, CanbehitAgaomTime, [this] { gothit = false; }, true);
    ls::Tweens::DelayedCall(
        *this, gameplay.HealingTime, [this] { PlayerV2Script->Heal(); }, true);
}

void Injury::MakePlayerDead() {
    if (!Ragdoll) return;
    const ls::Transform& at = GetTransform();
    // Under the runner's parent, so the body goes with the level instead of lying in the next.
    ls::Instantiate(GetWorld(), Ragdoll, at.GetPosition(), at.GetRotation(), at.GetParent());
}

void Injury::CanmoveMethod() {
    // A runner that reached the bus meanwhile has boarded: it must not run on at the door.
    if (PlayerV2Script->PathFollower->GetPercent() >= 1.0) return;
    InputController::Instance->CanMove = true;
}

void Injury::PopAndShake() {
    // Through the haptics manager, the one place that honours the vibration switch.
    HapticsManager::Instance()->SmallPop();
    cameraShake::Instance()->ShakeCamera(ShakeIntensity, ShakeTime);
}
