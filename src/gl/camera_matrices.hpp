#pragma once
// View and projection for the game's left-handed space (+X right, +Y up, +Z forward): looking
// along +Z, +X lands on the right of the screen and +Y at the top, as the runtime expects.

#include <glm/glm.hpp>

#include "platform/render/render_frame.hpp"

namespace ls::gl {

struct CameraMatrices {
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::mat4 ViewProjection{1.0f};
    glm::vec3 Position{0.0f};
    glm::vec3 Right{1, 0, 0}; // world directions of the screen's axes
    glm::vec3 Up{0, 1, 0};
    glm::vec3 Forward{0, 0, 1};
    float TanHalfFov = 0.5f;
    float Aspect = 1;
};

CameraMatrices ComputeCamera(const CameraView& camera, float aspect);

} // namespace ls::gl
