#include "runner/injury.hpp"

#include "feedback/camera_shake.hpp"
#include "feedback/haptics_manager.hpp"
#include "feedback/sound_manager.hpp"
#include "runner/input_controller.hpp"
#include "runner/player_runner.hpp"

namespace {
const RunnerInjury::HitLogs kPlayerLogs = {"COliisoin Detcetd by INjured Scrtipt",
                                           "git hit ",
                                           "dead wa",
                                           "checkwa",
                                           "injuredwa",
                                           "Make pLaye injuerd call"};
} // namespace

Injury::Injury() : RunnerInjury(kPlayerLogs) {}

void Injury::Reflect(ls::FieldTable<Injury>& t) {
    t.Field("PlayerV2Script", &Injury::PlayerV2Script);
}

void Injury::GetRef() {
    Spline = GetComponent<ls::PathFollower>();
    PlayerV2Script = GetComponent<PlayerV2>();
}

RunnerMotion& Injury::Runner() const {
    return *PlayerV2Script;
}

void Injury::SetCanMove(bool canMove) {
    InputController::Instance->CanMove = canMove;
}

void Injury::OnInjured() {
    PopAndShake();
    // The hurt shows at once: the run or the stand the runner is in turns into its injured form
    // (a runner only fires the injured states when it sets off, and a hit runner is moving).
    PlayerV2& runner = *PlayerV2Script;
    if (runner.Animator) runner.Animator->SetTrigger(runner.Stopped ? "injuredidle" : "injuredrun");
}

void Injury::OnPickUpDropped() {
    PopAndShake();
}

void Injury::OnCarStopped() {
    SoundManager::Instance()->PlayHorn(HornVolume);
}

void Injury::PopAndShake() {
    // Through the haptics manager, the one place that honours the vibration switch.
    HapticsManager::Instance()->SmallPop();
    cameraShake::Instance()->ShakeCamera(ShakeIntensity, ShakeTime);
}
