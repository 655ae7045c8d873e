// The virtual camera chasing a moving runner, the camera taking its result, priorities, noise.
#include <gtest/gtest.h>

#include "platform/render/render.hpp"

namespace {

constexpr float kDt = 1.0f / 60;

struct Chase : ::testing::Test {
    ls::World world;
    ls::GameObject& runner = world.CreateGameObject("Runner");
    ls::GameObject& vcamObject = world.CreateGameObject("CM vcam");
    ls::VirtualCamera& vcam = vcamObject.AddComponent<ls::VirtualCamera>();
    ls::CameraNoise& noise = vcamObject.AddComponent<ls::CameraNoise>();
    ls::Camera& camera = world.CreateGameObject("Main Camera").AddComponent<ls::Camera>();

    void SetUp() override {
        noise.AmplitudeGain = 0;
        vcam.Follow = &runner.GetTransform();
        vcam.LookAt = &runner.GetTransform();
    }
    glm::vec3 CameraPosition() const { return camera.GetTransform().GetPosition(); }
    glm::vec3 Desired() const { return runner.GetTransform().GetPosition() + glm::vec3(0, 5, -7); }
    // The camera's forward against the way to the look-at point (1 ahead along +Z, 4 ahead).
    float AimError() const {
        const glm::vec3 aim = runner.GetTransform().GetPosition() + glm::vec3(0, 1, 4);
        return glm::length(camera.GetTransform().Forward() -
                           glm::normalize(aim - CameraPosition()));
    }
};

TEST_F(Chase, FollowsAMovingTargetWithDampingAndSettlesWhenItStops) {
    world.Step(kDt);
    EXPECT_LT(glm::length(CameraPosition() - Desired()), 1e-4f); // the first frame snaps

    // Running along +Z at 10 units a second: the camera trails by a steady lag, never ahead.
    float lag = 0;
    for (int i = 0; i < 180; ++i) {
        runner.GetTransform().Translate({0, 0, 10 * kDt});
        world.Step(kDt);
        lag = Desired().z - CameraPosition().z;
        ASSERT_GE(lag, 0) << i;
        EXPECT_NEAR(CameraPosition().x, 0, 1e-4);
        EXPECT_NEAR(CameraPosition().y, 5, 1e-4);
    }
    // Damping 1 s (99% of a gap closed in a second) trails by about speed / 4.6.
    EXPECT_NEAR(lag, 10 / 4.6f, 0.1f);
    EXPECT_LT(AimError(), 1e-3f); // no look damping: always aimed

    // Stopped: within a second the gap shrinks to about 1% of what it was.
    for (int i = 0; i < 60; ++i)
        world.Step(kDt);
    EXPECT_LT(glm::length(CameraPosition() - Desired()), lag * 0.012f);
}

TEST_F(Chase, OffsetFollowsTheTargetsHeadingInTheChosenSpace) {
    struct Case {
        ls::FollowSpace space;
        glm::vec3 euler; // the runner's turn
        glm::vec3 expected;
    };
    const Case cases[] = {
        {ls::FollowSpace::TargetYaw, {0, 90, 0}, {-7, 5, 0}},  // facing +X: behind is -X
        {ls::FollowSpace::TargetYaw, {30, 90, 0}, {-7, 5, 0}}, // leaning does not tip it
        {ls::FollowSpace::World, {0, 90, 0}, {0, 5, -7}},
        {ls::FollowSpace::Target, {0, 180, 0}, {0, 5, 7}},
        {ls::FollowSpace::Street, {0, 90, 0}, {-7, 5, 0}}, // the street turned right
        {ls::FollowSpace::Street, {0, 260, 0}, {7, 5, 0}}, // ... or left
        {ls::FollowSpace::Street, {0, 40, 0}, {0, 5, -7}}, // square to the street, not the runner
        {ls::FollowSpace::Street, {0, -170, 0}, {0, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.space));
        vcam.Space = c.space;
        runner.GetTransform().SetEulerAngles(c.euler);
        vcam.Snap();
        world.Step(kDt);
        const glm::vec3 p = CameraPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3);
    }
}

// A runner cutting over the street at 50 degrees keeps the view square to the street; one that
// turns a corner swings it round behind them, and a turn back of under 60 degrees keeps it there.
TEST_F(Chase, InStreetSpaceOnlyACornerTurnsTheView) {
    vcam.Space = ls::FollowSpace::Street;
    const struct {
        float yaw;
        glm::vec3 behind;
    } steps[] = {{0, {0, 5, -7}},  {50, {0, 5, -7}}, {-50, {0, 5, -7}}, {0, {0, 5, -7}},
                 {70, {-7, 5, 0}}, {90, {-7, 5, 0}}, {40, {-7, 5, 0}},  {140, {-7, 5, 0}},
                 {155, {0, 5, 7}}, {-95, {7, 5, 0}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.yaw);
        runner.GetTransform().SetEulerAngles({0, step.yaw, 0});
        for (int i = 0; i < 240; ++i) // four seconds: the damped camera settles
            world.Step(kDt);
        const glm::vec3 p = CameraPosition();
        EXPECT_NEAR(p.x, step.behind.x, 1e-2);
        EXPECT_NEAR(p.z, step.behind.z, 1e-2);
    }
}

TEST_F(Chase, ANewTargetSnapsAndALostOneLeavesTheCameraWhereItIs) {
    ls::LogCapture log;
    world.Step(kDt);
    ls::GameObject& next = world.CreateGameObject("Runner (next level)");
    next.GetTransform().SetPosition({50, 0, 0});
    vcam.Follow = &next.GetTransform();
    vcam.LookAt = &next.GetTransform();
    world.Step(kDt);
    EXPECT_LT(glm::length(CameraPosition() - glm::vec3(50, 5, -7)), 1e-4f);

    world.Destroy(next);
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_LT(glm::length(CameraPosition() - glm::vec3(50, 5, -7)), 1e-4f);
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 0);
}

TEST_F(Chase, TheCameraTakesTheHighestPriorityVirtualCamera) {
    ls::GameObject& overview = world.CreateGameObject("Overview");
    overview.GetTransform().SetPosition({0, 40, 0});
    auto& high = overview.AddComponent<ls::VirtualCamera>();
    high.Priority = 20;
    world.Step(kDt);
    EXPECT_EQ(ls::VirtualCamera::Active(&world), &high);
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 40, 0)); // no targets: stays where it is

    overview.SetActive(false);
    world.Step(kDt);
    EXPECT_EQ(ls::VirtualCamera::Active(&world), &vcam);
    EXPECT_LT(glm::length(CameraPosition() - Desired()), 1e-4f);
}

TEST_F(Chase, NoiseShakesTheCameraByItsGainsAndStopsAtZero) {
    world.Step(kDt);
    const glm::vec3 still = CameraPosition();

    noise.AmplitudeGain = 5; // the game's shake on a car hit
    float largest = 0;
    glm::vec3 previous = still;
    int moved = 0;
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
        const glm::vec3 p = CameraPosition();
        largest = std::max(largest, glm::length(p - still));
        moved += glm::length(p - previous) > 1e-5f;
        previous = p;
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 5 * glm::length(noise.PositionAmplitude) * 1.01f);
    EXPECT_GT(moved, 25);
    EXPECT_GT(glm::length(camera.GetTransform().Forward() - vcamObject.GetTransform().Forward()),
              1e-5f); // it turns too
    // The virtual camera's own placement carries no noise.
    EXPECT_LT(glm::length(vcamObject.GetTransform().GetPosition() - still), 1e-4f);

    // FrequencyGain 0 freezes the noise where it is.
    noise.FrequencyGain = 0;
    world.Step(kDt);
    const glm::vec3 frozen = CameraPosition();
    world.Step(kDt);
    EXPECT_EQ(CameraPosition(), frozen);

    noise.AmplitudeGain = 0; // the shake's end
    world.Step(kDt);
    EXPECT_LT(glm::length(CameraPosition() - still), 1e-4f);
}

} // namespace
