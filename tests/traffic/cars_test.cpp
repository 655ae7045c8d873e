// Cars: the look-ahead ray that stands a car while something of its layers is in front of it,
// the speed set by a hit or by something leaving its volume, and the ray going on while a light
// holds the car.
#include <gtest/gtest.h>

#include "core/level.hpp"
#include "platform/physics/physics.hpp"
#include "support/gameplay_fixture.hpp"
#include "traffic/cars.hpp"

namespace {

using lstest::GameplayFixture;
using lstest::Json;

constexpr float kSpeed = 10;
constexpr int kSeenLayer = 8;
constexpr float kDt = 0.01f; // half a physics step

// A car driving +x at 10 from the origin, seeing layer 8, its ray 0.7 above its position.
Json CarLevel(glm::vec3 offset = {0, 0.7f, 0}) {
    Json path = {
        {"name", "CarPath"},
        {"components", Json::array({{{"type", "Path"}, {"Points", {{0, 0, 0}, {500, 0, 0}}}}})}};
    Json car = {{"name", "Car"},
                {"tag", "car"},
                {"components", Json::array({{{"type", "PathFollower"},
                                             {"Path", {{"ref", "CarPath"}, {"type", "Path"}}},
                                             {"FollowSpeed", kSpeed}},
                                            {{"type", "BoxCollider"},
                                             {"IsTrigger", true},
                                             {"Size", {1.8, 1.5, 4}},
                                             {"Center", {0, 0.75, 0}}},
                                            {{"type", "Cars"},
                                             {"layermask", 1 << kSeenLayer},
                                             {"offset", {offset.x, offset.y, offset.z}}}})}};
    return GameplayFixture::Level("CarLevel", Json::array({path, car}));
}

struct CarGame {
    explicit CarGame(glm::vec3 offset = {0, 0.7f, 0})
        : game({{"cars", CarLevel(offset)}}, GameplayFixture::Config({"cars"})) {
        game.Frames(2, kDt);
    }
    ls::GameObject& Car() { return ::Level::Instance->GetTransform().Find("Car")->GetGameObject(); }
    ls::PathFollower& Follower() { return *Car().GetComponent<ls::PathFollower>(); }
    float Speed() { return Follower().GetFollowSpeed(); }
    // A 1-unit box whose centre is `ahead` units in front of the car's position, on `layer`.
    ls::GameObject& Obstacle(float ahead, int layer, const char* tag = "Untagged",
                             glm::vec3 shift = {0, 0.7f, 0}) {
        ls::GameObject& box = game.world->CreateGameObject("obstacle");
        box.SetLayer(layer);
        box.SetTag(tag);
        box.GetTransform().SetPosition(Car().GetTransform().GetPosition() + glm::vec3(ahead, 0, 0) +
                                       shift);
        box.AddComponent<ls::BoxCollider>();
        return box;
    }
    void Step() { game.Frames(2, kDt); }

    GameplayFixture game;
};

TEST(Cars, StandWhileSomethingOfTheirLayersIsWithinFiveUnitsAhead) {
    struct Case {
        const char* name;
        float ahead; // centre of a 1-unit box; its near face is 0.5 closer
        int layer;
        bool stands;
    } cases[] = {
        {"near, seen layer", 3.0f, kSeenLayer, true},
        {"just inside the reach", 5.3f, kSeenLayer, true},
        {"beyond the reach", 6.0f, kSeenLayer, false},
        {"near, other layer", 3.0f, 0, false},
        {"behind", -4.0f, kSeenLayer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CarGame run;
        run.Follower().SetFollow(false); // keep it in place; the ray goes on regardless
        ls::GameObject& box = run.Obstacle(c.ahead, c.layer);
        run.Step();
        EXPECT_EQ(run.Speed(), c.stands ? 0.0f : kSpeed);
        run.game.world->DestroyImmediate(box);
        run.Step();
        EXPECT_EQ(run.Speed(), kSpeed) << "full speed again once the way is clear";
    }
}

TEST(Cars, TheRayStartsAtTheOffsetInWorldAxes) {
    // Facing +x, an offset of 3 along world z moves the ray 3 along world z, not 3 forward.
    CarGame run(glm::vec3(0, 0.7f, 3));
    run.Follower().SetFollow(false);
    ls::GameObject& beside = run.Obstacle(3, kSeenLayer, "Untagged", {0, 0.7f, 3});
    run.Step();
    EXPECT_EQ(run.Speed(), 0.0f);
    run.game.world->DestroyImmediate(beside);
    run.Obstacle(3, kSeenLayer); // straight ahead of the car, off the shifted ray
    run.Step();
    EXPECT_EQ(run.Speed(), kSpeed);
}

TEST(Cars, AHitOrSomethingLeavingSetsTheSpeedOnlyUntilTheNextLookAhead) {
    CarGame run;
    Cars& car = *run.Car().GetComponent<Cars>();
    car.Stop();
    EXPECT_EQ(run.Speed(), 0.0f);
    run.Step();
    EXPECT_EQ(run.Speed(), kSpeed) << "nothing ahead: the next step drives on";

    // Leaving the car's volume: runners and cars restore the speed, other things do not. The
    // exit comes in the physics phase, after that step's look-ahead, so a blocked ray shows it.
    for (const char* tag : {"player", "bot", "car", "gutter"}) {
        SCOPED_TRACE(tag);
        CarGame stand;
        stand.Follower().SetFollow(false);
        stand.Obstacle(3, kSeenLayer);
        ls::GameObject& passer = stand.Obstacle(0.5f, 0, tag); // inside the car's volume
        stand.Step();
        EXPECT_EQ(stand.Speed(), 0.0f);
        passer.GetTransform().SetPosition(glm::vec3(0, 0, 50));
        stand.Step();
        EXPECT_EQ(stand.Speed(), std::string(tag) == "gutter" ? 0.0f : kSpeed);
    }
}

TEST(Cars, AHeldCarKeepsLookingAndDrivesOffAtWhatItsLatestRaySaid) {
    CarGame run;
    run.Follower().SetFollow(false); // a green light holds it
    ls::GameObject& box = run.Obstacle(3, kSeenLayer);
    run.Step();
    EXPECT_EQ(run.Speed(), 0.0f);
    const float x = run.Car().GetTransform().GetPosition().x;
    run.Follower().SetFollow(true); // let go while still blocked
    run.Step();
    EXPECT_EQ(run.Car().GetTransform().GetPosition().x, x);
    run.game.world->DestroyImmediate(box);
    run.Step();
    run.Step();
    EXPECT_GT(run.Car().GetTransform().GetPosition().x, x);
}

} // namespace
