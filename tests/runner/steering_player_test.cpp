// Steering player: once the level has started, the horizontal pointer movement measured by the
// touch field pulls the body's z toward the negated movement and turns it about its vertical axis,
// at most maximumRotation degrees per physics step.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics.hpp"
#include "platform/scene/time.hpp"
#include "platform/ui/ui_input.hpp"
#include "runner/fixed_touch_field.hpp"
#include "runner/steering_player.hpp"
#include "support/gameplay_fixture.hpp"

namespace {

using lstest::GameplayFixture;
using lstest::Json;

constexpr float kStep = 0.02f; // one physics step per frame: 200 x step = 4, a full turn
constexpr float kLerpr = 10;
constexpr float kMaxRotation = 15;
const glm::vec3 kStart{3, 1, 0};

// A level holding a kinematic body with the steering controller and a full-screen touch field.
Json SteeringLevel(bool withBody = true, bool withField = true) {
    Json components = Json::array();
    if (withBody) components.push_back({{"type", "Rigidbody"}});
    components.push_back({{"type", "Player"},
                          {"lerpr", kLerpr},
                          {"maximumRotation", kMaxRotation},
                          {"moveFactor", 1},
                          {"Speed", 1}});
    Json field = {{"name", "touchfield"},
                  {"components", Json::array({{{"type", "RectTransform"},
                                               {"AnchorMin", {0, 0}},
                                               {"AnchorMax", {1, 1}},
                                               {"Size", {0, 0}}}})}};
    if (withField) field["components"].push_back({{"type", "FixedTouchField"}});
    Json children = Json::array({
        {{"name", "Canvas"},
         {"components", Json::array({{{"type", "Canvas"}}})},
         {"children", Json::array({field})}},
        {{"name", "Steerer"},
         {"transform", {{"position", {kStart.x, kStart.y, kStart.z}}}},
         {"components", components}},
    });
    return GameplayFixture::Level("SteerLevel", children);
}

struct SteeringGame {
    explicit SteeringGame(Json level = SteeringLevel())
        : game({{"steer", std::move(level)}}, GameplayFixture::Config({"steer"})) {
        game.world->Time().FixedDeltaTime = kStep;
        game.Frames(1, kStep); // loads the level
    }
    ls::UiInput& Ui() { return *game.world->GetSystem<ls::UiInput>(); }
    Player& Steerer() { return *Player::Instance(); }
    ls::Transform& Body() { return Steerer().GetTransform(); }
    float Yaw() { return Body().GetEulerAngles().y; }
    void Start() {
        game.game->StartLevel();
        game.Frames(1, kStep);
    }
    // Presses the field at its centre and lets it take the press.
    void Press() {
        Ui().Press(0, m_x, m_y);
        game.Frames(1, kStep);
    }
    // Moves the pointer by (dx, dy); the touch field measures it in this frame's update.
    void MovePointer(float dx, float dy = 0) {
        m_x += dx;
        m_y += dy;
        Ui().Move(0, m_x, m_y);
        game.Frames(1, kStep);
    }
    // A measured movement and the next frame, whose physics step steers with it.
    void Drag(float dx, float dy = 0) {
        MovePointer(dx, dy);
        game.Frames(1, kStep);
    }

    GameplayFixture game;

private:
    float m_x = 540;
    float m_y = 960;
};

void ExpectUntouched(SteeringGame& s) {
    EXPECT_EQ(s.Body().GetPosition(), kStart);
    EXPECT_NEAR(s.Yaw(), 0.0f, 1e-4f);
}

TEST(SteeringPlayer, TakesTheSceneTouchFieldAndTheOwnBody) {
    SteeringGame s;
    EXPECT_EQ(s.Steerer().GetGameObject().GetName(), "Steerer");
    EXPECT_TRUE(s.Steerer().touchField);
    EXPECT_EQ(s.Steerer().GetGameState(), Player::GameState::none);
    s.Start();
    EXPECT_EQ(s.Steerer().GetGameState(), Player::GameState::Gamestarted);
}

TEST(SteeringPlayer, LeavesTheBodyAloneBeforeTheStartAndWithoutHorizontalMovement) {
    SteeringGame s;
    s.Press();
    s.MovePointer(30);
    ASSERT_EQ(s.Steerer().touchField->TouchDistance.x, 30.0f); // the field did see it
    s.game.Frames(1, kStep);
    ExpectUntouched(s);

    s.Start();
    s.Drag(0, 50); // vertical only
    ExpectUntouched(s);
    s.game.Frames(5, kStep); // held still
    ExpectUntouched(s);
}

TEST(SteeringPlayer, InactiveItMissesTheStart) {
    SteeringGame s;
    Player& steerer = s.Steerer(); // while inactive, the singleton access would make a new one
    steerer.GetGameObject().SetActive(false);
    s.game.game->StartLevel();
    steerer.GetGameObject().SetActive(true);
    EXPECT_EQ(steerer.GetGameState(), Player::GameState::none);
    s.Press();
    s.Drag(10);
    ExpectUntouched(s);
}

TEST(SteeringPlayer, TurnsByTheMovementUpToTheLimitAndPullsZTowardItsNegation) {
    struct Case {
        float dx;
        float yaw; // read back in [0, 360)
    };
    const Case cases[] = {{40, kMaxRotation},
                          {-40, 360 - kMaxRotation},
                          {6, 6},
                          {-6, 354},
                          {kMaxRotation, kMaxRotation}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        SteeringGame s;
        s.Start();
        s.Press();
        s.Drag(c.dx);
        const float t = kLerpr * kStep;
        const glm::vec3 p = s.Body().GetPosition();
        EXPECT_FLOAT_EQ(p.x, kStart.x);
        EXPECT_FLOAT_EQ(p.y, kStart.y);
        EXPECT_NEAR(p.z, kStart.z + (-c.dx - kStart.z) * t, 1e-4f);
        EXPECT_NEAR(s.Yaw(), c.yaw, 1e-3f);
    }
}

TEST(SteeringPlayer, KeepsTurningFromTheCurrentYawAndPullingZ) {
    SteeringGame s;
    s.Start();
    s.Press();
    s.Drag(40);
    s.Drag(40);
    EXPECT_NEAR(s.Yaw(), 2 * kMaxRotation, 1e-3f);
    const float t = kLerpr * kStep;
    const float z1 = -40 * t;
    EXPECT_NEAR(s.Body().GetPosition().z, z1 + (-40 - z1) * t, 1e-4f);
}

TEST(SteeringPlayer, AShortStepTurnsPartWayAndClampsThePull) {
    SteeringGame s;
    s.Start();
    s.Press();
    // 200 x 0.002 = 0.4 of the turn; a pull rate of 1000 per second is clamped to the whole way.
    s.game.world->Time().FixedDeltaTime = 0.002f;
    s.Steerer().lerpr = 1000;
    s.Ui().Move(0, 550, 960); // 10 pixels right
    s.game.Frames(1, 0.002f); // measured
    s.game.Frames(1, 0.002f); // steered
    EXPECT_NEAR(s.Yaw(), 4.0f, 1e-3f);
    EXPECT_NEAR(s.Body().GetPosition().z, -10.0f, 1e-4f);
}

TEST(SteeringPlayer, ANegativeTurnLimitTurnsNothingButStillPulls) {
    SteeringGame s;
    s.Steerer().maximumRotation = -5;
    s.Start();
    s.Press();
    s.Drag(10);
    EXPECT_NEAR(s.Yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(s.Body().GetPosition().z, -10 * kLerpr * kStep, 1e-4f);
}

TEST(SteeringPlayer, SteersWithPointerMovementAfterTheRelease) {
    SteeringGame s;
    s.Start();
    s.Press();
    s.Ui().Release(0);
    s.game.Frames(1, kStep);
    s.Drag(-8); // no finger down: the field keeps following the pointer
    EXPECT_NEAR(s.Yaw(), 352.0f, 1e-3f);
    EXPECT_NEAR(s.Body().GetPosition().z, 8 * kLerpr * kStep, 1e-4f);
}

TEST(SteeringPlayer, WithoutATouchFieldOrABodyItLogsAndPlayGoesOn) {
    for (bool body : {false, true}) {
        SCOPED_TRACE(body ? "no touch field" : "no rigid body");
        SteeringGame s(SteeringLevel(body, !body));
        ls::LogCapture log;
        s.Start();
        s.Press();
        s.Drag(10);
        EXPECT_GT(log.Count(ls::LogLevel::Error), 0);
        ExpectUntouched(s);
    }
}

} // namespace
