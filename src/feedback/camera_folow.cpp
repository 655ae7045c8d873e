/*
 * Keeps this object at a constant offset from the runner, measured afresh at each level load and
 * reapplied every frame.
 */
#include "feedback/camera_folow.hpp"

#include "core/game_manager_base.hpp"
#include "platform/scene/game_object.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameManagerBase;

void CameraFolow::OnEnable() {
    StartPosiion = GetTransform().GetPosition();
    GameManagerBase::OnLevelLoaded.Subscribe<&CameraFolow::OnlevelStart>(this);
}

void CameraFolow::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&CameraFolow::OnlevelStart>(this);
}

void CameraFolow::OnlevelStart() {
    target = &PlayerV2::Instance->GetTransform();
    // Goes back to the position saved on enable first, so the offset doesn't depend on where the
    // previous level left the object.
    GetTransform().SetPosition(StartPosiion);
    offset = target->GetPosition() - GetTransform().GetPosition();
}

void CameraFolow::Update() {
    if (target) GetTransform().SetPosition(target->GetPosition() - offset);
}
