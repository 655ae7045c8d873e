/*
 * Turns the component's transform and lens into the plain view a renderer reads. LateUpdate writes
 * the virtual camera's pose into the transform itself, so GetView needs no case for virtual
 * cameras.
 */
#include "platform/render/camera.hpp"

#include "platform/render/virtual_camera.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"

namespace ls {

Camera* Camera::Main(World* world) {
    if (!world) world = World::Current();
    return world ? world->FindFirstActive<Camera>() : nullptr;
}

CameraView Camera::GetView() const {
    const Transform& t = GetTransform();
    CameraView view;
    view.position = t.GetPosition();
    view.rotation = t.GetRotation();
    view.fieldOfView = FieldOfView;
    view.nearClip = Near;
    view.farClip = Far;
    return view;
}

void Camera::LateUpdate() {
    VirtualCamera* vcam = VirtualCamera::Active(&GetWorld());
    // The transform keeps the last pose written when no virtual camera remains.
    if (!vcam) return;
    vcam->Advance(GetWorld().Time().DeltaTime);
    const CameraPose pose = vcam->Result();
    GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
}

} // namespace ls
