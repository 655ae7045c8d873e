#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "gl/camera_matrices.hpp"

namespace ls::gl {
namespace {

glm::vec3 Ndc(const CameraMatrices& c, glm::vec3 world) {
    const glm::vec4 clip = c.ViewProjection * glm::vec4(world, 1);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraMatrices, LeftHandedAxesLandWhereAPlayerExpects) {
    CameraView view;
    view.position = {0, 0, 0};
    view.rotation = glm::quat(1, 0, 0, 0);
    const CameraMatrices c = ComputeCamera(view, 9.0f / 16.0f);
    EXPECT_NEAR(Ndc(c, {0, 0, 10}).x, 0, 1e-5f);
    EXPECT_GT(Ndc(c, {1, 0, 10}).x, 0.0f); // +X on the right
    EXPECT_GT(Ndc(c, {0, 1, 10}).y, 0.0f); // +Y at the top
    // Nearer is smaller depth, and the clip planes map to the ends of the depth range.
    EXPECT_LT(Ndc(c, {0, 0, 5}).z, Ndc(c, {0, 0, 50}).z);
    EXPECT_NEAR(Ndc(c, {0, 0, view.nearClip}).z, -1, 1e-4f);
    EXPECT_NEAR(Ndc(c, {0, 0, view.farClip}).z, 1, 1e-3f);
    // The vertical field of view reaches the top edge.
    const float halfFov = glm::radians(view.fieldOfView / 2);
    EXPECT_NEAR(Ndc(c, {0, std::tan(halfFov) * 10, 10}).y, 1, 1e-4f);
    // Behind the camera is not in front of it.
    const glm::vec4 behind = c.ViewProjection * glm::vec4(0, 0, -10, 1);
    EXPECT_LT(behind.w, 0);
}

TEST(CameraMatrices, TurningFollowsTheRotation) {
    CameraView view;
    view.position = {2, 5, -7};
    // Turned 90 degrees about Y: a left-handed turn from +Z towards +X.
    view.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const CameraMatrices c = ComputeCamera(view, 1);
    EXPECT_NEAR(c.Forward.x, 1, 1e-5f);
    EXPECT_NEAR(c.Right.z, -1, 1e-5f);
    const glm::vec3 ahead = Ndc(c, view.position + glm::vec3(10, 0, 0));
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(Ndc(c, view.position + glm::vec3(10, 0, -1)).x, 0); // -Z is now on the right
    // Pitching down by a positive angle about X looks below the horizon.
    view.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    EXPECT_LT(ComputeCamera(view, 1).Forward.y, -0.3f);
    // A zero quaternion from bad data still gives a usable camera.
    view.rotation = glm::quat(0, 0, 0, 0);
    EXPECT_EQ(ComputeCamera(view, 1).Forward, glm::vec3(0, 0, 1));
}

} // namespace
} // namespace ls::gl
