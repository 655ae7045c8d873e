// Transform: placement under parents, Euler angles, re-parenting, directions and rotation spaces.
#include "scene_fixture.hpp"

namespace {

using namespace scene_test;
using TransformTest = SceneTest;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    // Each component is tested on its own, and a difference of exactly eps still passes. Angles
    // are compared as plain numbers, so 359.9999 and 0 count as far apart.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > eps)
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionSuccess();
}

// Largest distance, over the three axes, between where two rotations send them.
float Mismatch(const glm::quat& a, const glm::quat& b) {
    // Turning vectors instead of comparing quaternion components makes q and -q equal, as both
    // stand for the same rotation. For small errors the result is roughly the angle between the
    // two in radians, so a bound of 1e-5 is near 0.0006 degrees.
    float worst = 0;
    for (glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
        worst = std::max(worst, glm::length(a * axis - b * axis));
    return worst;
}

// The parent's 90 degree yaw sends local +Z to world +X and its scale doubles the offset, so the
// child lands at 10 + 2 = 12. Under the child's total yaw of 180 the grandchild's +X points to -X,
// again doubled: 12 - 2 = 10.
TEST_F(TransformTest, WorldPlacementComposesParents) {
    ls::Transform& parent = Make("P").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    ls::Transform& child = Make("C", &parent.GetGameObject()).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    child.SetLocalEulerAngles({0, 90, 0});
    ls::Transform& grandchild = Make("G", &child.GetGameObject()).GetTransform();
    grandchild.SetLocalPosition({1, 0, 0});

    EXPECT_TRUE(Near(child.GetPosition(), {12, 0, 0}));
    EXPECT_TRUE(Near(child.GetEulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(grandchild.GetPosition(), {10, 0, 0}));

    // A world position is turned back into a local one by undoing the chain: (0, 5, 0) minus the
    // child's (12, 0, 0) is (-12, 5, 0), the 180 yaw makes it (12, 5, 0), and the scale of 2
    // halves it to (6, 2.5, 0).
    grandchild.SetPosition({0, 5, 0});
    EXPECT_TRUE(Near(grandchild.GetPosition(), {0, 5, 0}));
    EXPECT_TRUE(Near(grandchild.GetLocalPosition(), {6, 2.5f, 0}));

    // Moving a parent moves what hangs under it; local values stay.
    parent.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child.GetPosition(), {2, 0, 0}));
    EXPECT_TRUE(Near(grandchild.GetPosition(), {-10, 5, 0}));
    EXPECT_TRUE(Near(child.GetLocalPosition(), {0, 0, 1}));

    // glm::quat takes w first, so this is the identity. To cancel the parent's yaw of 90 the local
    // yaw must be -90, which reads back as 270.
    child.SetRotation(glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(Near(child.GetEulerAngles(), {0, 0, 0}));
    EXPECT_TRUE(Near(child.GetLocalEulerAngles(), {0, 270, 0}));
}

TEST(TransformEuler, AnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 set, read;
    };
    // X reads back within 90 degrees of level, so a pitch past the pole comes out as another
    // triple for the same rotation: 100 becomes 180 - 100 = 80 with Y and Z turned by 180. A yaw
    // of 359.9999 has to read as 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, -30, 0}, {0, 330, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{360, 720, -360}, {0, 0, 0}},
        {{0, 359.9999f, 0}, {0, 0, 0}},
        {{180, 0, 0}, {0, 180, 180}},
        {{100, 0, 0}, {80, 180, 180}},
        {{90, 20, 0}, {90, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "set " << c.set.x << ", " << c.set.y << ", " << c.set.z);
        glm::vec3 read = ls::QuatToEuler(ls::EulerToQuat(c.set));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        EXPECT_TRUE(Near(read, c.read, 2e-3f));
        // Checked apart from the angles, since it holds whichever of the equivalent triples is
        // returned.
        EXPECT_LT(Mismatch(ls::EulerToQuat(read), ls::EulerToQuat(c.set)), 1e-5f);
    }
}

TEST(TransformEuler, ReadBackNearStraightUpOrDownKeepsTheRotation) {
    // Close to X = ±90 the Y and Z turns nearly line up; the read-back must still be the same
    // rotation, not one with Z folded away.
    for (float x : {88.0f, 89.8f, 89.95f, 89.999f, 90.0f, 90.05f, 270.2f, -89.9f}) {
        // Only rotations are compared here, because an input such as 90.05 lies past the pole and
        // cannot read back as the same three numbers.
        for (float z : {30.0f, -75.0f, 140.0f}) {
            SCOPED_TRACE(::testing::Message() << "x " << x << " z " << z);
            glm::quat q = ls::EulerToQuat({x, 20, z});
            EXPECT_LT(Mismatch(ls::EulerToQuat(ls::QuatToEuler(q)), q), 2e-5f);
        }
    }
}

TEST_F(TransformTest, DirectionsFollowTheEulerOrderZThenXThenY) {
    struct Case {
        glm::vec3 euler, forward, up;
    };
    // The last two rows tell the orders apart by their up vector. For {90, 90, 0} the pitch takes
    // up to +Z and the yaw then takes it to +X; with the yaw first it would end at +Z.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},     {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // X before Y
        {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}}, // Z before X
    };
    ls::Transform& t = Make("T").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        t.SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t.Forward(), c.forward));
        EXPECT_TRUE(Near(t.Up(), c.up));
    }
    // Under a parent the directions are world directions.
    ls::Transform& child = Make("Child", &t.GetGameObject()).GetTransform();
    // This replaces the angles left by the last case, so the two yaws add up to 180 and forward is
    // -Z.
    t.SetEulerAngles({0, 90, 0});
    child.SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(child.Forward(), {0, 0, -1}));
}

TEST_F(TransformTest, RotateSelfTurnsAboutOwnAxesAndWorldAboutTheWorlds) {
    ls::Transform& parent = Make("P").GetTransform();
    parent.SetEulerAngles({0, 90, 0});
    ls::Transform& child = Make("C", &parent.GetGameObject()).GetTransform();
    ASSERT_TRUE(Near(child.Forward(), {1, 0, 0}));

    child.Rotate({90, 0, 0}, ls::Space::Self); // pitch about its own right axis
    EXPECT_TRUE(Near(child.Forward(), {0, -1, 0}));

    // Back to the parent's facing, +X, so that the same 90 degrees can be tried in the other
    // space.
    child.SetLocalRotation(glm::quat(1, 0, 0, 0));
    child.Rotate({90, 0, 0}, ls::Space::World); // about the world's X, which it faces along
    EXPECT_TRUE(Near(child.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child.Up(), {0, 0, 1}));
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacement) {
    ls::Transform& a = Make("A").GetTransform();
    a.SetPosition({1, 2, 3});
    a.SetEulerAngles({0, 45, 0});
    ls::Transform& b = Make("B").GetTransform();
    b.SetPosition({-5, 0, 0});
    b.SetEulerAngles({0, 0, 30});
    b.SetLocalScale({2, 2, 2});
    // Taken by value before the re-parenting, to have the old rotation to compare with.
    const glm::quat rotation = a.GetRotation();

    // By default the local values are recomputed to hold the world placement: under a parent
    // scaled by 2 the local scale must drop to 0.5.
    a.SetParent(&b);
    EXPECT_EQ(b.GetChild(0), &a);
    EXPECT_EQ(world.Roots(), (std::vector<ls::GameObject*>{&b.GetGameObject()}));
    EXPECT_TRUE(Near(a.GetPosition(), {1, 2, 3}));
    EXPECT_LT(Mismatch(a.GetRotation(), rotation), 1e-5f);
    EXPECT_TRUE(Near(a.GetLossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(a.GetLocalScale(), {0.5f, 0.5f, 0.5f}));

    // Leaving the parent puts the object at the end of the roots, so A now comes after B although
    // it was made first.
    a.SetParent(nullptr);
    EXPECT_TRUE(Near(a.GetPosition(), {1, 2, 3}));
    EXPECT_LT(Mismatch(a.GetRotation(), rotation), 1e-5f);
    EXPECT_EQ(world.Roots(),
              (std::vector<ls::GameObject*>{&b.GetGameObject(), &a.GetGameObject()}));

    // Keeping the local placement instead.
    a.SetLocalScale({1, 1, 1});
    // With false the numbers stay and the place changes: (1, 2, 3) is now scaled by 2, rolled by
    // 30 degrees and moved by -5 in X, ending near (-5.27, 4.46, 6).
    a.SetParent(&b, false);
    EXPECT_TRUE(Near(a.GetLocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(a.GetPosition(), b.TransformPoint({1, 2, 3})));

    // A cycle is refused with an error and changes nothing.
    ls::LogCapture log;
    // A already hangs under B here, so this call would close the loop.
    b.SetParent(&a);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "own descendant"), 1);
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_EQ(a.GetParent(), &b);
}

} // namespace
