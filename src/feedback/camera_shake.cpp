/*
 * Aims the virtual camera at the current runner on each level load, and from the first level start
 * counts down shakes and runs the wind check every frame. ShakeCamera only sets the strength and
 * the time; Update ends the shake.
 */
#include "feedback/camera_shake.hpp"

#include "core/game_manager_base.hpp"
#include "feedback/winf_effect.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameManagerBase;

void cameraShake::Reflect(ls::FieldTable<cameraShake>& t) {
    t.Field("VirtualCamera", &cameraShake::VirtualCamera)
        .Field("WindEffectScript", &cameraShake::WindEffectScript);
}

void cameraShake::OnEnable() {
    GameManagerBase::OnLevelLoaded.Subscribe<&cameraShake::OnLevelLoad>(this);
    GameManagerBase::OnLevelStarted.Subscribe<&cameraShake::OnGameStarted>(this);
    InitailPosition = GetTransform().GetPosition();
}

void cameraShake::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&cameraShake::OnLevelLoad>(this);
    GameManagerBase::OnLevelStarted.Unsubscribe<&cameraShake::OnGameStarted>(this);
}

// A second call overwrites both strength and remaining time, so shakes never add up. The countdown
// waits for the first level start, because Update returns early until then.
void cameraShake::ShakeCamera(float intensity, float time) {
    ShakeTimer = time;
    // Before the first start there is no noise component to shake yet; the timer still runs
    // out so nothing is left pending.
    if (!perlin) {
        ls::Log::Debug("cameraShake: no camera noise yet, the shake is not shown");
        return;
    }
    perlin->AmplitudeGain = intensity;
}

void cameraShake::OnLevelLoad() {
    ls::Transform& runner = PlayerV2::Instance->GetTransform();
    VirtualCamera->Follow = &runner;
    VirtualCamera->LookAt = &runner;
    GetTransform().SetPosition(InitailPosition);
}

void cameraShake::OnGameStarted() {
    GameStarted = true;
    // Looked up again at every level start; until the first one the reference is empty, which
    // ShakeCamera and Update both check.
    perlin = VirtualCamera->GetGameObject().GetComponent<ls::CameraNoise>();
}

void cameraShake::Update() {
    if (!GameStarted) return;
    if (ShakeTimer > 0) {
        ShakeTimer -= GetWorld().Time().DeltaTime;
        // Runs once per shake, on the frame the timer crosses zero; later frames fail the outer
        // test.
        if (ShakeTimer <= 0 && perlin) perlin->AmplitudeGain = 0;
    }
    WindEffectScript->CheckForWindEffect();
}
