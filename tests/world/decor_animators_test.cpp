// Decor animators: steady turns per second or per frame, and endless shortest-way tweens.
#include <cmath>

#include "world/decor_animators.hpp"
#include "world_fixture.hpp"

namespace {

// The difference of two angles in degrees, in (-180, 180].
float AngleDiff(float a, float b) {
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one correction
    // is enough: 350 and 10 give 340, then -20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
bool SameTurn(glm::quat a, glm::quat b) {
    // q and -q are the same rotation, hence the abs. The dot is the cosine of half the angle
    // between them, so this limit allows about half a degree.
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

class DecorAnimators : public worldtest::WorldFixture {
protected:
    ls::GameObject& MakeProp(glm::vec3 localEuler, ls::Transform* parent = nullptr) {
        ls::GameObject& go = world->CreateGameObject("prop", parent);
        go.GetTransform().SetLocalEulerAngles(localEuler);
        return go;
    }
    // Rounds to whole frames, since a quotient such as 29.9999 would lose a frame if it were cut
    // off.
    void Seconds(float s, float dt) { Frames(int(std::lround(s / dt)), dt); }
};

TEST_F(DecorAnimators, RotateTurns100DegreesASecondAboutWorldYAtAnyFrameRate) {
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        SCOPED_TRACE(dt);
        ls::GameObject& parent = world->CreateGameObject("sign");
        // The tilt makes the parent's Y differ from the world's. A turn about the local axis would
        // then show up in x and z, which must stay still.
        parent.GetTransform().SetEulerAngles({0, 0, 20});
        ls::GameObject& prop = MakeProp({0, 10, 0}, &parent.GetTransform());
        const glm::vec3 start = prop.GetTransform().GetEulerAngles();
        prop.AddComponent<Rotate>();
        Seconds(1, dt);
        const glm::vec3 now = prop.GetTransform().GetEulerAngles();
        EXPECT_NEAR(AngleDiff(now.y, start.y), 100.0f, 0.01f);
        EXPECT_NEAR(AngleDiff(now.x, start.x), 0.0f, 0.01f);
        EXPECT_NEAR(AngleDiff(now.z, start.z), 0.0f, 0.01f);
        world->DestroyImmediate(parent);
    }
}

TEST_F(DecorAnimators, Rotate1TurnsADegreePerFrameAboutItsOwnZWhateverTheFrameTime) {
    for (float dt : {1.0f / 30, 1.0f / 120}) {
        SCOPED_TRACE(dt);
        // Facing 90 degrees away, the prop has its own Z off the world's Z. Multiplying on the
        // right below applies the expected 60 degrees in the prop's own frame.
        ls::GameObject& prop = MakeProp({0, 90, 0});
        const glm::quat start = prop.GetTransform().GetRotation();
        prop.AddComponent<Rotate1>();
        Frames(60, dt);
        const glm::quat expected = start * ls::EulerToQuat({0, 0, 60});
        EXPECT_TRUE(SameTurn(prop.GetTransform().GetRotation(), expected));
        world->DestroyImmediate(prop);
    }
}

// ROtate and HoverRotate tween Y towards 360 the shortest way, again every period.
struct SpinCase {
    float startY;
    float afterOne, afterTwo;
};
class EndlessSpin : public DecorAnimators, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(EndlessSpin, RepeatsTheShortestTurnEveryPeriod) {
    // From 30 the shortest way to 360 is -30, which gives 0. The same -30 is then repeated rather
    // than worked out anew, which gives 330. After 2 s ROtate has made two turns and HoverRotate,
    // with its longer period, one.
    const SpinCase c = GetParam();
    ls::GameObject& a = MakeProp({0, c.startY, 0});
    a.AddComponent<ROtate>().RotateTime = 1;
    ls::GameObject& b = MakeProp({0, c.startY, 0});
    b.AddComponent<HoverRotate>(); // default period: 2 s
    Seconds(1, 0.01f);
    EXPECT_NEAR(AngleDiff(a.GetTransform().GetEulerAngles().y, c.afterOne), 0, 0.05f);
    Seconds(1, 0.01f);
    EXPECT_NEAR(AngleDiff(a.GetTransform().GetEulerAngles().y, c.afterTwo), 0, 0.05f);
    EXPECT_NEAR(AngleDiff(b.GetTransform().GetEulerAngles().y, c.afterOne), 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Starts, EndlessSpin,
                         ::testing::Values(SpinCase{0, 0, 0},      // no turn at all
                                           SpinCase{30, 0, 330},   // -30 each period
                                           SpinCase{270, 0, 90})); // +90 each period

TEST_F(DecorAnimators, HoverRotateTurnsInWorldSpaceWhenLocalIsSet) {
    ls::GameObject& parent = world->CreateGameObject("stand");
    parent.GetTransform().SetEulerAngles({0, 50, 0});
    ls::GameObject& worldSpin = MakeProp({0, 30, 0}, &parent.GetTransform()); // world y 80
    // The flag works against its name: true turns the world angle, false the local one.
    worldSpin.AddComponent<HoverRotate>().local = true;
    ls::GameObject& localSpin = MakeProp({0, 30, 0}, &parent.GetTransform());
    localSpin.AddComponent<HoverRotate>().local = false;
    Seconds(2, 0.01f);
    // World: 80 towards 360 is -80; local: 30 towards 360 is -30.
    EXPECT_NEAR(AngleDiff(worldSpin.GetTransform().GetEulerAngles().y, 0), 0, 0.05f);
    EXPECT_NEAR(AngleDiff(localSpin.GetTransform().GetLocalEulerAngles().y, 0), 0, 0.05f);
    // With its local angle at 0, only the parent's 50 degrees remain in world space.
    EXPECT_NEAR(AngleDiff(localSpin.GetTransform().GetEulerAngles().y, 50), 0, 0.05f);
}

TEST_F(DecorAnimators, DestroyingTheSpinnerStopsItsTurn) {
    ls::GameObject& a = MakeProp({0, 30, 0});
    ROtate& spin = a.AddComponent<ROtate>();
    spin.RotateTime = 1;
    ls::GameObject& b = MakeProp({0, 30, 0});
    HoverRotate& hover = b.AddComponent<HoverRotate>();
    // A quarter second catches both in mid-turn, as their periods are 1 s and 2 s.
    Seconds(0.25f, 0.01f);
    world->Destroy(spin);
    world->Destroy(hover);
    // Destroy takes effect with the next step, so the rotations are read only after it. Only the
    // components are gone; the objects remain to be looked at.
    Frames(1, 0.01f);
    const glm::quat ra = a.GetTransform().GetRotation(), rb = b.GetTransform().GetRotation();
    Seconds(1, 0.01f);
    EXPECT_EQ(a.GetTransform().GetRotation(), ra);
    EXPECT_EQ(b.GetTransform().GetRotation(), rb);
}

TEST_F(DecorAnimators, TheBarrierWaitsThenSwingsThereAndBackForEver) {
    ls::GameObject& arm = MakeProp({0, 0, 0});
    arm.AddComponent<RotateBarrier>();
    auto y = [&] { return AngleDiff(arm.GetTransform().GetLocalEulerAngles().y, 0); };
    // Just short of the 3 s wait. The next 0.05 s reach its end, so the one-second looks below
    // fall on the ends of the swings.
    Seconds(2.95f, 0.01f);
    EXPECT_NEAR(y(), 0, 0.01f);
    Seconds(0.05f, 0.01f);
    for (float expected : {90.0f, 0.0f, 90.0f, 0.0f}) { // at 4, 5, 6 and 7 s
        Seconds(1, 0.01f);
        EXPECT_NEAR(y(), expected, 0.05f);
    }

    // Destroying the arm ends its tween quietly; nothing acts on the dead object.
    world->Destroy(arm);
    // A few more steps give a leftover tween the chance to touch the destroyed arm.
    Frames(3, 0.01f);
}

} // namespace
