#include "gl/camera_matrices.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ls::gl {

CameraMatrices ComputeCamera(const CameraView& camera, float aspect) {
    CameraMatrices c;
    c.Aspect = aspect > 0 ? aspect : 1.0f;
    const glm::quat q = glm::length(camera.rotation) > 1e-6f ? glm::normalize(camera.rotation)
                                                             : glm::quat(1, 0, 0, 0);
    const glm::mat3 r = glm::mat3_cast(q);
    c.Right = r[0];
    c.Up = r[1];
    c.Forward = r[2];
    c.Position = camera.position;

    // The camera's frame is already left-handed like the world, so the view is the plain
    // inverse of its placement and the projection is the left-handed one (+Z into the screen).
    glm::mat4 world = glm::mat4(r);
    world[3] = glm::vec4(camera.position, 1.0f);
    c.View = glm::inverse(world);
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    const float nearClip = std::max(camera.nearClip, 1e-4f);
    const float farClip = std::max(camera.farClip, nearClip * 1.001f);
    c.TanHalfFov = std::tan(fov * 0.5f);
    c.Projection = glm::perspectiveLH_NO(fov, c.Aspect, nearClip, farClip);
    c.ViewProjection = c.Projection * c.View;
    return c;
}

} // namespace ls::gl
