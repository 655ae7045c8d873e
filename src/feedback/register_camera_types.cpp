// Registers the camera's components (the view on the runner, the shake, the wind).
#include "feedback/camera_folow.hpp"
#include "feedback/camera_shake.hpp"
#include "feedback/winf_effect.hpp"
#include "platform/scene/reflect.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(CameraFolow)
LS_DEFINE_OBJECT(cameraShake)
LS_DEFINE_OBJECT(WinfEffect)

void RegisterCameraTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(cameraShake::StaticType());
    registry.Register(WinfEffect::StaticType());
    registry.Register(CameraFolow::StaticType());
}
