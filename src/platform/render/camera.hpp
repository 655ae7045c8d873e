#pragma once
// Camera: the view the frame is drawn from: its object's world position and rotation (looking
// along +Z) and its lens. Every LateUpdate it takes the result of the highest-priority active
// VirtualCamera, noise included; without one it stays where its object is.

#include "platform/render/render_frame.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class Camera final : public Component {
    LS_OBJECT(Camera, Component, "Camera")
public:
    float FieldOfView = 55.0f; // vertical, degrees
    float Near = 0.1f;
    float Far = 500.0f;

    // The first active Camera of the world (World::Current() when none given).
    static Camera* Main(World* world = nullptr);

    CameraView GetView() const;
    void LateUpdate() override;

    static void Reflect(FieldTable<Camera>& t) {
        t.Field("FieldOfView", &Camera::FieldOfView)
            .Field("Near", &Camera::Near)
            .Field("Far", &Camera::Far);
    }
};

} // namespace ls
