#pragma once
// cameraShake: points the virtual camera at the newest level's runner and shakes it on request
// through the camera's noise. Once a level has started it also drives the wind effect every
// frame, for the rest of the run.

#include <glm/vec3.hpp>

#include "core/singleton.hpp"
#include "platform/render/virtual_camera.hpp"

class WinfEffect;

class cameraShake : public BrindleSDK::Singleton<cameraShake> {
    LS_OBJECT(cameraShake, BrindleSDK::Singleton<cameraShake>, "cameraShake")
public:
    ls::Ref<ls::VirtualCamera> VirtualCamera;
    glm::vec3 InitailPosition{0.0f};
    bool GameStarted = false;
    ls::Ref<ls::CameraNoise> perlin;
    float ShakeTimer = 0;
    ls::Ref<WinfEffect> WindEffectScript;

    // Replaces any shake in progress. The noise frequency is left as authored.
    void ShakeCamera(float intensity, float time);
    void OnLevelLoad();
    void OnGameStarted();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(ls::FieldTable<cameraShake>& t);
};
