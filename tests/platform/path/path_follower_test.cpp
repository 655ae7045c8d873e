// PathFollower: speed along the arc, on/off, offset and facing, the end-reached event once per
// arrival, a path given again or destroyed, and a follower authored in content.
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/content.hpp"
#include "platform/path/path.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/world.hpp"

namespace ls {
void RegisterPathTypes();
}

namespace {

// Counts arrivals and keeps what each one said.
class EndListener : public ls::Component {
    LS_OBJECT_INLINE(EndListener, ls::Component, "PathTestEndListener")
public:
    std::vector<double> Overshoots;
    void OnEnd(double overshoot) { Overshoots.push_back(overshoot); }
};

class Follower : public ::testing::Test {
protected:
    Follower() {
        path.SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
        follower.Path = &path;
        follower.FollowSpeed = 2;
        follower.OnEndReached.Subscribe(&listener, &EndListener::OnEnd);
    }
    void Seconds(float seconds) {
        for (int n = int(seconds / 0.25f + 0.5f); n > 0; --n)
            world.Step(0.25f);
    }
    glm::vec3 Where() const { return runner.GetTransform().GetPosition(); }

    ls::World world;
    ls::Path& path = world.CreateGameObject("path").AddComponent<ls::Path>();
    ls::GameObject& runner = world.CreateGameObject("runner");
    ls::PathFollower& follower = runner.AddComponent<ls::PathFollower>();
    EndListener& listener = runner.AddComponent<EndListener>();
};

TEST_F(Follower, TravelsItsSpeedAlongTheArcAndNegativeSpeedCountsAsZero) {
    struct Case {
        float Speed;
        bool Follow;
        float ExpectedZ; // after 2 s
    };
    const Case cases[] = {
        {2, true, 4}, {3.5f, true, 7}, {0, true, 0}, {-3, true, 0}, {2, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.Speed << " follow " << c.Follow);
        follower.SetPercent(0);
        follower.SetFollowSpeed(c.Speed);
        follower.SetFollow(c.Follow);
        Seconds(2);
        EXPECT_NEAR(Where().z, c.ExpectedZ, 1e-3f);
        EXPECT_NEAR(follower.GetDistance(), c.ExpectedZ, 1e-3);
        EXPECT_EQ(follower.GetFollowSpeed(), c.Speed); // read back as set
    }
    // Percent is readable and settable; setting places the object at once.
    follower.SetPercent(0.75);
    EXPECT_EQ(follower.GetPercent(), 0.75);
    EXPECT_NEAR(Where().z, 15.0f, 1e-3f);
    follower.SetPercent(7);
    EXPECT_EQ(follower.GetPercent(), 1.0);
}

TEST_F(Follower, GoesByDistanceOnUnevenPointsAndKeepsGoingWhenThePathMoves) {
    path.SetPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 10}});
    follower.SetPercent(0);
    Seconds(2);
    EXPECT_NEAR(Where().z, 4.0f, 1e-3f);
    EXPECT_GT(follower.GetPercent(), 0.6); // a third of the way is well past half the percent
    // The path's object moves: the follower stays on the moved curve and goes on from there.
    path.GetTransform().SetPosition({0, 0, 2});
    Seconds(1);
    EXPECT_NEAR(follower.GetDistance(), 6.0, 1e-3);
    EXPECT_NEAR(Where().z, 8.0f, 1e-3f);
}

TEST_F(Follower, StandsOffsetSidewaysAndUpFacingAlongThePath) {
    // A path heading along +X: its right is -Z; up stays world up.
    path.SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    follower.SetOffset({1.5f, 0.5f});
    follower.SetPercent(0.5);
    EXPECT_NEAR(glm::distance(Where(), glm::vec3(10, 0.5f, -1.5f)), 0.0f, 1e-3f);
    glm::vec3 forward = runner.GetTransform().Forward();
    EXPECT_NEAR(glm::distance(forward, glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
    // Going uphill it pitches up but never rolls.
    path.SetPoints({{0, 0, 0}, {0, 5, 5}, {0, 10, 10}});
    follower.SetOffset({0, 0});
    follower.SetPercent(0.5);
    glm::vec3 uphill = glm::normalize(glm::vec3(0, 1, 1));
    EXPECT_NEAR(glm::distance(runner.GetTransform().Forward(), uphill), 0.0f, 1e-3f);
    EXPECT_NEAR(runner.GetTransform().Right().y, 0.0f, 1e-4f);
}

TEST_F(Follower, RaisesEndReachedOnceForEachArrivalAndStaysAtTheEnd) {
    Seconds(11); // 22 units asked for on a 20 unit path
    ASSERT_EQ(listener.Overshoots.size(), 1u);
    EXPECT_NEAR(listener.Overshoots[0], 0.0, 0.5 + 1e-6); // the last step's leftover, <= one step
    EXPECT_GE(listener.Overshoots[0], 0.0);
    EXPECT_EQ(follower.GetPercent(), 1.0);
    EXPECT_NEAR(Where().z, 20.0f, 1e-3f);
    Seconds(3);
    EXPECT_EQ(listener.Overshoots.size(), 1u);
    // Sent back, it arrives again and says so again.
    follower.SetPercent(0.9);
    Seconds(2);
    EXPECT_EQ(listener.Overshoots.size(), 2u);
}

TEST_F(Follower, TheSamePathAgainChangesNothingAnotherRestartsIt) {
    follower.StartPercent = 0.25;
    auto& other = world.CreateGameObject("other").AddComponent<ls::Path>();
    other.SetPoints({{5, 0, 0}, {5, 0, 40}});
    Seconds(1);
    double percent = follower.GetPercent();
    glm::vec3 at = Where();
    follower.SetPath(&path);
    EXPECT_EQ(follower.GetPercent(), percent);
    EXPECT_EQ(Where(), at);
    follower.SetPath(&other);
    EXPECT_EQ(follower.GetPath(), &other);
    EXPECT_EQ(follower.GetPercent(), 0.25);
    EXPECT_NEAR(glm::distance(Where(), glm::vec3(5, 0, 10)), 0.0f, 1e-3f);
}

TEST_F(Follower, ALostPathLeavesItStandingWithOneWarning) {
    ls::LogCapture log;
    Seconds(1);
    glm::vec3 at = Where();
    world.DestroyImmediate(path.GetGameObject());
    Seconds(2);
    EXPECT_EQ(Where(), at);
    EXPECT_EQ(follower.GetPath(), nullptr);
    EXPECT_EQ(log.Count(ls::LogLevel::Warning, "has no path"), 1);
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 0);
}

TEST(FollowerContent, AnAuthoredFollowerRunsAlongItsAuthoredPath) {
    ls::RegisterPathTypes();
    ls::ContentLibrary library;
    ASSERT_TRUE(library.AddTemplate("lane", nlohmann::json::parse(R"({
        "name": "Lane",
        "children": [
            {"name": "Spline", "transform": {"position": [2, 0, 0]},
             "components": [{"type": "Path", "Points": [[0, 0, 0], [0, 0, 3], [0, 0, 12]]}]},
            {"name": "Runner", "components": [{"type": "PathFollower",
                "Path": {"ref": "Spline", "type": "Path"}, "FollowSpeed": 4, "Offset": [0, 1]}]}
        ]})"),
                                    "templates/lane.json"))
        << (library.Errors().empty() ? "" : library.Errors()[0].ToString());
    ls::World world;
    ls::GameObject* lane = ls::Instantiate(world, *library.FindTemplate("lane"));
    ASSERT_NE(lane, nullptr);
    world.Step(0.25f);
    world.Step(0.25f);
    ls::GameObject* runner = world.FindByPath("Lane/Runner");
    ASSERT_NE(runner, nullptr);
    EXPECT_NEAR(glm::distance(runner->GetTransform().GetPosition(), glm::vec3(2, 1, 2)), 0.0f,
                1e-3f);
}

} // namespace
