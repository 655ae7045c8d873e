// Ray casts: the nearest hit with its point, distance and normal; layers, triggers, length; rays
// that start inside a collider; what a ray cast in FixedUpdate sees.

#include "platform/physics/physics_fixture.hpp"

namespace ls::test {
namespace {

class Ray : public PhysicsTest {};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Direction may have any length, while Distance is in world units along its normalised form.
// Normal is read only for cases that expect a hit.
struct RayCase {
    const char* Name;
    ShapeDesc Target;
    glm::vec3 Origin;
    glm::vec3 Direction;
    float Distance; // < 0: no hit
    glm::vec3 Normal;
};

// Some distances worked out: at x 0.6 a unit sphere is 0.8 deep, so the grazing ray enters at 5 -
// 0.8 = 4.2. The largest scale 3 turns radius 0.5 into 1.5, giving 3.5. Center is scaled too: 5 +
// 2 * 1 = 7, less the half size 1, gives 6. A 2-unit box turned 45 degrees reaches sqrt(2), about
// 1.414, sideways, so x 1.5 misses. The last capsule's cap is centred 1 along X; the ray passes
// 0.45 off on two axes, about 0.64 away, beyond the radius 0.5.
const RayCase RayCases[] = {
    {"sphere",
     {.Shape = ColliderShape::Sphere, .Position = {0, 0, 5}, .Radius = 1},
     {0, 0, 0},
     {0, 0, 1},
     4,
     {0, 0, -1}},
    {"sphere, direction not normalised",
     {.Shape = ColliderShape::Sphere, .Position = {0, 0, 5}, .Radius = 1},
     {0, 0, 0},
     {0, 0, 7},
     4,
     {0, 0, -1}},
    {"sphere grazed off-centre",
     {.Shape = ColliderShape::Sphere, .Position = {0, 0, 5}, .Radius = 1},
     {0.6f, 0, 0},
     {0, 0, 1},
     4.2f,
     {0.6f, 0, -0.8f}},
    {"sphere missed",
     {.Shape = ColliderShape::Sphere, .Position = {0, 0, 5}, .Radius = 1},
     {1.1f, 0, 0},
     {0, 0, 1},
     -1,
     {}},
    {"sphere behind",
     {.Shape = ColliderShape::Sphere, .Position = {0, 0, -5}, .Radius = 1},
     {0, 0, 0},
     {0, 0, 1},
     -1,
     {}},
    {"scaled sphere takes the largest axis",
     {.Shape = ColliderShape::Sphere, .Position = {0, 0, 5}, .Scale = {1, 3, 1}, .Radius = 0.5f},
     {0, 0, 0},
     {0, 0, 1},
     3.5f,
     {0, 0, -1}},
    {"box",
     {.Shape = ColliderShape::Box, .Position = {0, 0, 5}, .Size = {2, 2, 2}},
     {0, 0, 0},
     {0, 0, 1},
     4,
     {0, 0, -1}},
    {"box turned: its long side faces the ray",
     {.Shape = ColliderShape::Box, .Position = {0, 0, 5}, .Euler = {0, 90, 0}, .Size = {4, 1, 1}},
     {0, 0, 0},
     {0, 0, 1},
     3,
     {0, 0, -1}},
    {"box turned 45: the ray meets a slanted face",
     {.Shape = ColliderShape::Box, .Position = {0, 0, 5}, .Euler = {0, 45, 0}, .Size = {2, 2, 2}},
     {-0.5f, 0, 0},
     {0, 0, 1},
     5 - (std::sqrt(2.0f) - 0.5f),
     {-0.70710678f, 0, -0.70710678f}},
    {"box from above",
     {.Shape = ColliderShape::Box, .Position = {0, 0, 0}, .Size = {10, 1, 10}},
     {3, 10, 3},
     {0, -1, 0},
     9.5f,
     {0, 1, 0}},
    {"box with Center and scale",
     {.Shape = ColliderShape::Box,
      .Position = {0, 0, 5},
      .Scale = glm::vec3(2),
      .Size = glm::vec3(1),
      .Center = {0, 0, 1}},
     {0, 0, 0},
     {0, 0, 1},
     6,
     {0, 0, -1}},
    {"box missed past its corner",
     {.Shape = ColliderShape::Box, .Position = {0, 0, 5}, .Euler = {0, 45, 0}, .Size = {2, 2, 2}},
     {1.5f, 0, 0},
     {0, 0, 1},
     -1,
     {}},
    {"capsule side",
     {.Shape = ColliderShape::Capsule, .Position = {0, 0, 5}, .Height = 3, .Direction = 0},
     {0.5f, 0, 0},
     {0, 0, 1},
     4.5f,
     {0, 0, -1}},
    {"capsule from above",
     {.Shape = ColliderShape::Capsule, .Position = {0, 0, 5}, .Height = 3, .Direction = 0},
     {0, 5, 5},
     {0, -1, 0},
     4.5f,
     {0, 1, 0}},
    {"capsule tip",
     {.Shape = ColliderShape::Capsule, .Position = {0, 0, 5}, .Height = 3, .Direction = 0},
     {5, 0, 5},
     {-1, 0, 0},
     3.5f,
     {1, 0, 0}},
    {"capsule along its axis",
     {.Shape = ColliderShape::Capsule, .Position = {0, 0, 5}, .Height = 3, .Direction = 2},
     {0, 0, 0},
     {0, 0, 1},
     3.5f,
     {0, 0, -1}},
    {"capsule missed beside its cap",
     {.Shape = ColliderShape::Capsule, .Position = {0, 0, 5}, .Height = 3, .Direction = 0},
     {1.45f, 0.45f, 0},
     {0, 0, 1},
     -1,
     {}},
};

TEST(RayShapes, NearestEntryPointDistanceAndNormal) {
    for (const RayCase& c : RayCases) {
        // A fresh world for each case, so the target of an earlier case cannot be hit.
        World world;
        PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
        Collider& target = AddShape(world.CreateGameObject("target"), c.Target, false);
        RaycastHit hit;
        // The length of 100 is far beyond each expected distance, so a miss comes from the
        // geometry and not from the reach.
        bool got = physics.Raycast(c.Origin, c.Direction, 100, AllLayers, &hit);
        ASSERT_EQ(got, c.Distance >= 0) << c.Name;
        // Expected misses must stop here: their Normal is zero and normalising it below would give
        // NaN.
        if (!got) continue;
        EXPECT_EQ(hit.Collider.Get(), &target) << c.Name;
        EXPECT_NEAR(hit.Distance, c.Distance, 1e-4f) << c.Name;
        ExpectNear(hit.Normal, glm::normalize(c.Normal), c.Name);
        // Stepping along the normalised direction matters for the case with direction {0, 0, 7}:
        // distance 4 must land at z 4, not 28.
        ExpectNear(hit.Point, c.Origin + glm::normalize(c.Direction) * c.Distance, c.Name);
    }
}

TEST_F(Ray, NearestOfSeveralWhateverTheOrder) {
    // Created before the nearer sphere on purpose: a cast that kept the first collider it found
    // would report this one at 8 instead of "near" at 4 - 1 = 3.
    Sphere("far", {0, 0, 9}, 1);
    Sphere("near", {0, 0, 4}, 1);
    Box("beside", {3, 0, 2}, glm::vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, AllLayers, &hit));
    EXPECT_EQ(hit.Collider->GetGameObject().GetName(), "near");
    EXPECT_NEAR(hit.Distance, 3, 1e-5f);
}

// The origin at z 0.5 lies inside both the car, which spans z -2 to 2, and the capsule, which
// spans -1 to 1. One is a trigger and the other solid, so the rule is checked for both kinds. The
// sphere ahead starts at z 5, which leaves 5 - 0.5 = 4.5.
TEST_F(Ray, StartingInsideAColliderPassesThroughIt) {
    Make("car", {.Shape = ColliderShape::Box, .Size = {2, 1, 4}}, /*trigger=*/true);
    Make("own body", {.Shape = ColliderShape::Capsule, .Direction = 2});
    Sphere("ahead", {0, 0, 6}, 1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0.5f}, {0, 0, 1}, 10, AllLayers, &hit));
    EXPECT_EQ(hit.Collider->GetGameObject().GetName(), "ahead");
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-5f);
    // Going backwards the ray still crosses the far walls of both shapes from within, and leaving
    // a collider does not count as a hit.
    EXPECT_FALSE(physics.Raycast({0, 0, 0.5f}, {0, 0, -1}, 10))
        << "only colliders it starts in, behind";
}

TEST_F(Ray, LayerMaskTriggersAndLength) {
    // The near faces along the ray are at 1.9 for the line, 3.5 for the runner and 6 for the car,
    // so each mask below shows which nearer colliders were skipped.
    GameObject& line = Box("stop line", {0, 0, 2}, {4, 1, 0.2f}, /*trigger=*/true);
    GameObject& runner = Sphere("runner", {0, 0, 4}, 0.5f);
    GameObject& car = Box("car", {0, 0, 7}, {2, 1, 2});
    line.SetLayer(8);
    runner.SetLayer(9);
    car.SetLayer(10);

    // Gives the name of the nearest hit, or "-" for none. The default length of 20 reaches past
    // all three objects.
    auto first = [&](uint32_t mask, float length = 20, RayTriggers triggers = RayTriggers::Hit) {
        RaycastHit hit;
        if (!physics.Raycast({0, 0, 0}, {0, 0, 1}, length, mask, &hit, triggers))
            return std::string("-");
        return std::string(hit.Collider->GetGameObject().GetName());
    };
    EXPECT_EQ(first(AllLayers), "stop line") << "triggers are hit by default";
    EXPECT_EQ(first(AllLayers, 20, RayTriggers::Ignore), "runner");
    EXPECT_EQ(first(LayerBit(9) | LayerBit(10)), "runner");
    EXPECT_EQ(first(LayerBit(10)), "car");
    EXPECT_EQ(first(LayerBit(3)), "-");
    EXPECT_EQ(first(0), "-");
    // Length: the car's near face is at 6.
    EXPECT_EQ(first(LayerBit(10), 6.05f), "car");
    // The near face decides, not the centre at 7: 6.05 reaches it and 5.95 falls just short.
    EXPECT_EQ(first(LayerBit(10), 5.95f), "-");

    // No world step runs between the layer change and the cast, so the new layer has to count at
    // once.
    car.SetLayer(31); // the top bit of the mask
    EXPECT_EQ(first(LayerBit(31)), "car");
    car.SetLayer(40); // out of range: in no mask
    EXPECT_EQ(first(LayerBit(10) | LayerBit(31)), "-");
    // An out-of-range layer gives an empty mask instead of wrapping round: 40 modulo 32 would be
    // 8, the stop line's layer.
    EXPECT_EQ(LayerBit(40), 0u);
    EXPECT_EQ(LayerBit(-1), 0u);
}

TEST_F(Ray, SwitchedOffCollidersAreNotHit) {
    GameObject& near = Sphere("near", {0, 0, 3}, 1);
    GameObject& mid = Sphere("mid", {0, 0, 6}, 1);
    Sphere("far", {0, 0, 9}, 1);
    // Two ways of switching off are covered, the whole object here and just the collider on the
    // next line. The cast follows without a step in between.
    near.SetActive(false);
    mid.GetComponent<Collider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, AllLayers, &hit));
    EXPECT_EQ(hit.Collider->GetGameObject().GetName(), "far");
    world.DestroyImmediate(hit.Collider->GetGameObject());
    // With the far sphere destroyed, only the two switched-off ones remain. This cast is given no
    // hit to fill, so the check below still looks at the reference from the first cast.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20));
    EXPECT_FALSE(hit.Collider) << "the hit's reference reads empty once the collider is gone";
}

// From z -5 a valid ray along +Z meets the ball at distance 4, so each miss here is due to the bad
// argument alone.
TEST_F(Ray, DegenerateRaysHitNothing) {
    Sphere("ball", {0, 0, 0}, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.Raycast({0, 0, -5}, {0, 0, 0}, 10)) << "no direction";
    EXPECT_FALSE(physics.Raycast({0, 0, -5}, {0, 0, 1}, 0)) << "no length";
    EXPECT_FALSE(physics.Raycast({0, 0, -5}, {0, 0, 1}, -3)) << "negative length";
    EXPECT_FALSE(physics.Raycast({0, 0, -5}, {0, nan, 1}, 10));
    EXPECT_FALSE(physics.Raycast({nan, 0, -5}, {0, 0, 1}, 10));
    // Infinity is a valid length, unlike NaN. The hit also proves that the ball was there to be
    // found by the rays above.
    EXPECT_TRUE(physics.Raycast({0, 0, -5}, {0, 0, 1}, std::numeric_limits<float>::infinity()));
}

TEST_F(Ray, StaticFormUsesTheCurrentWorld) {
    Sphere("ball", {0, 0, 5}, 1);
    RaycastHit hit;
    // The fixture's world is current here without a call to MakeCurrent, because it is the last
    // one constructed.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, AllLayers, &hit));
    EXPECT_NEAR(hit.Distance, 4, 1e-5f);
    {
        World other; // becomes current: its physics is empty
        other.AddSystem<PhysicsWorld>();
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
        // Switches back while the other world is still alive, so the static call is shown to
        // follow the current world and not the newest.
        world.MakeCurrent();
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    }
}

// A look-ahead cast from FixedUpdate sees where things were after last frame's Update, not
// where they were at the previous physics step.
class LookAhead : public Component {
    LS_OBJECT_INLINE(LookAhead, Component, "Test.LookAhead")
public:
    // One entry per FixedUpdate, with -1 for a miss, so its size also tells how many fixed steps
    // ran.
    std::vector<float> Seen;
    void FixedUpdate() override {
        RaycastHit hit;
        // The car carries no collider of its own, and the reach of 5 is what makes the first cast
        // miss.
        Seen.push_back(Physics::Raycast(GetTransform().GetPosition(), {0, 0, 1}, 5, AllLayers, &hit)
                           ? hit.Distance
                           : -1);
    }
};

class Walker : public Component {
    LS_OBJECT_INLINE(Walker, Component, "Test.Walker")
public:
    // Moves a whole unit per frame whatever the frame time, which keeps the expected distances
    // easy to count.
    void Update() override { GetTransform().Translate({0, 0, -1}); }
};

TEST_F(Ray, CastInFixedUpdateSeesLastFramesMoves) {
    GameObject& car = world.CreateGameObject("car");
    auto& eyes = car.AddComponent<LookAhead>();
    GameObject& runner = Sphere("runner", {0, 0, 7.4f}, 0.5f);
    runner.AddComponent<Walker>();
    Step(4);
    // Frame 1 has no FixedUpdate (nothing started); the runner walks 1 per frame from 7.4, so
    // its near side is at 5.9 (out of reach), 4.9 and 3.9 when frames 2 to 4 cast.
    using ::testing::FloatNear;
    // After frame 1 the runner is at 6.4 and its near side at 6.4 - 0.5 = 5.9. Each cast comes
    // before its own frame's Update, so the move made in frame 4 appears in no entry. ElementsAre
    // also checks the count: four frames must give exactly three casts.
    EXPECT_THAT(eyes.Seen,
                ::testing::ElementsAre(-1, FloatNear(4.9f, 1e-4f), FloatNear(3.9f, 1e-4f)));
}

} // namespace
} // namespace ls::test
