// Kinematic bodies: moves and turns wait for the next physics step and are in place for that
// step's overlap test.

#include "platform/physics/physics_fixture.hpp"
#include "platform/scene/time.hpp"

namespace ls::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Body : public PhysicsTest {};

// Steers in FixedUpdate, as the steering player does.
class Steer : public Component {
    LS_OBJECT_INLINE(Steer, Component, "Test.Steer")
public:
    glm::vec3 Target{0.0f};
    float Yaw = 0;
    std::vector<glm::vec3> SeenInFixedUpdate;
    void FixedUpdate() override {
        SeenInFixedUpdate.push_back(GetTransform().GetPosition());
        auto* body = GetComponent<Rigidbody>();
        body->MovePosition(Target);
        body->MoveRotation(EulerToQuat({0, Yaw, 0}));
    }
};

TEST_F(Body, MovesAtTheNextStepBeforeTheOverlapTest) {
    Sphere("zone", {0, 0, 0}, 1, true);
    GameObject& player = Box("player", {10, 0, 0}, {1, 1, 4});
    player.AddComponent<Rigidbody>();
    auto& steer = player.AddComponent<Steer>();
    steer.Target = {2, 0, 0};
    steer.Yaw = 90; // the long side swings round to point at the zone
    Listen(player);
    Step(); // not started: no FixedUpdate yet
    Step();
    EXPECT_EQ(steer.SeenInFixedUpdate, std::vector<glm::vec3>{glm::vec3(10, 0, 0)});
    EXPECT_EQ(player.GetTransform().GetPosition(), glm::vec3(2, 0, 0));
    EXPECT_NEAR(player.GetTransform().GetEulerAngles().y, 90, 1e-3f);
    // At (2, 0, 0) only the turned box reaches the zone (its half length 2 now lies along X).
    EXPECT_THAT(TakeEvents(), ElementsAre("player enter zone"));
}

TEST_F(Body, RequestsWaitForAStepAndTheLastOneWins) {
    GameObject& go = world.CreateGameObject("body");
    go.GetTransform().SetPosition({1, 2, 3});
    auto& body = go.AddComponent<Rigidbody>();
    EXPECT_TRUE(body.IsKinematic);
    body.MovePosition({5, 5, 5});
    body.MovePosition({4, 0, 0});
    EXPECT_TRUE(body.HasPendingMove());
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(1, 2, 3));

    world.Time().TimeScale = 0; // paused: no physics step, the move waits
    Step();
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    world.Time().TimeScale = 1;
    Step();
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(4, 0, 0));
    EXPECT_FALSE(body.HasPendingMove());

    // A turn alone keeps the place; a child body moves in world space.
    body.MoveRotation(EulerToQuat({0, 30, 0}));
    GameObject& child = world.CreateGameObject("child", &go.GetTransform());
    child.AddComponent<Rigidbody>().MovePosition({0, 1, 0});
    Step();
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(4, 0, 0));
    EXPECT_NEAR(go.GetTransform().GetEulerAngles().y, 30, 1e-3f);
    glm::vec3 p = child.GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(p, glm::vec3(0, 1, 0)), 0, 1e-5f);
}

TEST_F(Body, SwitchedOffOrDestroyedBodiesDropTheirMoves) {
    GameObject& off = world.CreateGameObject("off");
    off.AddComponent<Rigidbody>().MovePosition({1, 0, 0});
    off.SetActive(false);
    GameObject& disabled = world.CreateGameObject("disabled");
    auto& body = disabled.AddComponent<Rigidbody>();
    body.MovePosition({1, 0, 0});
    body.SetEnabled(false);
    GameObject& gone = world.CreateGameObject("gone");
    gone.AddComponent<Rigidbody>().MovePosition({1, 0, 0});
    world.DestroyImmediate(gone);
    Step();
    off.SetActive(true);
    body.SetEnabled(true);
    Step();
    EXPECT_EQ(off.GetTransform().GetPosition(), glm::vec3(0.0f));
    EXPECT_EQ(disabled.GetTransform().GetPosition(), glm::vec3(0.0f));

    // Switched off and on again before the step, with a fresh request: that one is applied.
    body.MovePosition({7, 0, 0});
    body.SetEnabled(false);
    body.SetEnabled(true);
    body.MovePosition({8, 0, 0});
    Step();
    EXPECT_EQ(disabled.GetTransform().GetPosition(), glm::vec3(8, 0, 0));
}

} // namespace
} // namespace ls::test
