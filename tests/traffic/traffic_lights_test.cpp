// TrafficLIghtsManager: holding bots on red and cars on green, letting them go, the lamps' slides
// and looks, the periodic switch. EnableDisableChowk: the junction shown while the player is near.
#include <gtest/gtest.h>

#include "platform/physics/physics.hpp"
#include "platform/scene/time.hpp"
#include "support/bot_level.hpp"
#include "traffic/enable_disable_chowk.hpp"
#include "traffic/traffic_lights_manager.hpp"

namespace {

using lstest::BotGame;
using lstest::Json;
using lstest::kStepDt;
using State = TrafficLIghtsManager::LighState;

// The lamps' rest places follow from these two. On red the stop lamp is at x -1 and the open one
// at -1 + 2 * 0.5 = 0; on green they stand at -0.5 and -1.5, so their order along x is reversed.
constexpr float kMoveFactor = 0.5f;
constexpr float kStopStartX = -1.0f;

// A reference in scene JSON: the path names the object from the root down ("Light/open" is the
// child open of Light), and the type picks the component on it, or "GameObject" for the object
// itself.
Json Ref(const char* path, const char* type) {
    return {{"ref", path}, {"type", type}};
}

// A light across the bot's path at z 20 (the bot runs along x = 2), switching every
// `changeTime` seconds; cars cross it along x at z 20.
Json LightJson(float changeTime, bool withStop = true) {
    Json lamps = Json::array(
        {{{"name", "open"},
          {"transform", {{"position", {kStopStartX + 2 * kMoveFactor, 3, 0}}}},
          {"components",
           Json::array({{{"type", "MeshRenderer"}, {"Materials", {{{"asset", "Off"}}}}}})}}});
    // The trigger is 3 wide and 1 deep around (2, 0, 20), so it covers x 0.5 to 3.5 and z 19.5 to
    // 20.5. The tests' distances and start points are chosen against these faces.
    Json light = {{"name", "Light"},
                  {"transform", {{"position", {2, 0, 20}}}},
                  {"components",
                   Json::array({{{"type", "BoxCollider"}, {"IsTrigger", true}, {"Size", {3, 3, 1}}},
                                {{"type", "TrafficLIghtsManager"},
                                 {"MaterialsAsset", {{"asset", "Lamps"}}},
                                 {"Open", Ref("Light/open", "MeshRenderer")},
                                 {"MoveFactor", kMoveFactor},
                                 {"MoveTime", 0.2},
                                 {"LightChangeTime", changeTime}}})},
                  {"children", lamps}};
    // Without the stop lamp both the child and the Stop reference are left out, which is the case
    // where the light must not switch.
    if (withStop) {
        light["children"].push_back(
            {{"name", "stop"},
             {"transform", {{"position", {kStopStartX, 3, 0}}}},
             {"components",
              Json::array({{{"type", "MeshRenderer"}, {"Materials", {{{"asset", "Halt"}}}}}})}});
        // Index 1 is the TrafficLIghtsManager, after the BoxCollider. Putting another component
        // before it in the array would send Stop to the wrong one.
        light["components"][1]["Stop"] = Ref("Light/stop", "MeshRenderer");
    }
    return light;
}

Json CarPath() {
    return {
        {"name", "CarPath"},
        {"components", Json::array({{{"type", "Path"}, {"Points", {{-30, 0, 20}, {60, 0, 20}}}}})}};
}

// A car standing `startX` along its path (x from -30), driving at 10 once let go.
Json Car(const std::string& name, double startPercent) {
    // The box and the "car" tag are what the light's trigger meets; the PathFollower is what it
    // stops and starts. StartPercent sets how far along CarPath the car begins, so 0.2 starts
    // ahead of 0.1.
    return {{"name", name},
            {"tag", "car"},
            {"components", Json::array({{{"type", "PathFollower"},
                                         {"Path", Ref("CarPath", "Path")},
                                         {"FollowSpeed", 10},
                                         {"StartPercent", startPercent}},
                                        {{"type", "BoxCollider"}, {"Size", {1, 1, 1}}}})}};
}

// The asset names must match those used in LightJson. The lamp materials have different names
// because LampMaterial tells the looks apart by name alone.
Json LightConfig() {
    Json config = lstest::BotConfig();
    auto material = [](const char* name, const char* colour) {
        return Json{{"type", "Material"}, {"name", name}, {"fields", {{"Color", colour}}}};
    };
    return {{"assets", Json::array({config,
                                    material("Off", "#808080"),
                                    material("Go", "#00FF00"),
                                    material("Halt", "#FF0000"),
                                    {{"type", "LightMaterials"},
                                     {"name", "Lamps"},
                                     {"fields",
                                      {{"Grey", {{"asset", "Off"}}},
                                       {"Green", {{"asset", "Go"}}},
                                       {"Red", {{"asset", "Halt"}}}}}}})}};
}

// A running game with one light and the cars' path. The default changeTime of 1000 s is far longer
// than these runs, so the light changes only when a test calls TurnGreen or TurnRed, unless the
// test passes a shorter time.
struct LightGame : BotGame {
    explicit LightGame(Json extra, float changeTime = 1000, bool withStop = true)
        : BotGame(100, false, With(std::move(extra), changeTime, withStop), LightConfig()) {
        // Whatever the start drew, begin from a settled red light.
        Light().TurnRed();
        // Half a second outlasts the 0.2 s MoveTime, so the lamps are at rest when a test begins.
        // It also counts towards changeTime, and cars are already driving during it.
        game.Seconds(0.5f, kStepDt / 2);
    }
    // The caller's cars come before the CarPath they name, so their references have to resolve
    // whatever the order in the array.
    static Json With(Json extra, float changeTime, bool withStop) {
        extra.push_back(LightJson(changeTime, withStop));
        extra.push_back(CarPath());
        return extra;
    }
    TrafficLIghtsManager& Light() { return *Child("Light").GetComponent<TrafficLIghtsManager>(); }
    ls::PathFollower& Car(const std::string& name) {
        return *Child(name).GetComponent<ls::PathFollower>();
    }
    // The result of Find is dereferenced at once, so ask only for lamps that were built: a light
    // made with withStop false has no "stop" child.
    ls::Transform& Lamp(const char* name) { return *Child("Light").GetTransform().Find(name); }
    std::string LampMaterial(const char* name) {
        const ls::Material* material =
            Lamp(name).GetGameObject().GetComponent<ls::MeshRenderer>()->GetMaterial();
        return material ? std::string(material->GetName()) : "none";
    }
    // Seconds until `done`, in half steps; -1 when it does not happen within `limit`.
    template <class F> float Until(F done, float limit) {
        // The condition is asked again after the run, because the time alone cannot tell success
        // on the last step from running out. It must therefore have no side effects and still hold
        // when the run stops.
        float t = game.RunUntil(done, limit, kStepDt / 2);
        return done() ? t : -1.0f;
    }
};

TEST(TrafficLights, RedHoldsABotThatCoastsToRestAndGoesZeroToThreeSecondsAfterGreen) {
    LightGame run(Json::array());
    IOBots& bot = run.Rival();
    run.game.game->StartLevel();
    ASSERT_GT(run.Until([&] { return !bot.CanMove; }, 10), 0.0f) << "the red light holds it";
    ASSERT_EQ(run.Light().StoppedBots.size(), 1u);
    // CanMove goes false as soon as the bot is held, while its speed takes time to run down. These
    // 2 s cover the coasting, and the count below also fails if "idle" is triggered again while it
    // stands.
    run.game.Seconds(2, kStepDt / 2);
    EXPECT_LE(bot.CurrentSpeed(), 0.0f);
    EXPECT_EQ(bot.PathFollower->GetFollowSpeed() <= 0.0f, true);
    EXPECT_EQ(std::count(run.game.Triggers.begin(), run.game.Triggers.end(), "idle"), 1);

    // The release runs on real time, so a paused game lets the bot go too.
    run.Light().TurnGreen();
    run.game.world->Time().TimeScale = 0;
    // The limit of 4 s lies beyond the longest delay of 3 s, so a bot that is not released gives
    // -1 and fails the lower bound. The upper bound allows one step because the condition is only
    // looked at between steps.
    const float waited = run.Until([&] { return bot.CanMove; }, 4);
    EXPECT_GE(waited, 0.0f);
    EXPECT_LE(waited, 3.0f + kStepDt);
    EXPECT_TRUE(run.Light().StoppedBots.empty());
    run.game.world->Time().TimeScale = 1;
    run.game.Seconds(0.5f, kStepDt / 2);
    EXPECT_GT(bot.PathFollower->GetFollowSpeed(), 0.0f);
}

TEST(TrafficLights, GreenLetsABotRunThroughAndTheLaterRedDoesNotCatchIt) {
    LightGame run(Json::array());
    IOBots& bot = run.Rival();
    run.Light().TurnGreen();
    run.game.game->StartLevel();
    // 20.5 matches the far face of the trigger, but the bot has a size of its own and may still
    // overlap it when the light turns red. Holding is decided on entry, so this red must leave it
    // alone.
    run.Until([&] { return bot.PathFollower->GetDistance() > 20.5; }, 10);
    run.Light().TurnRed(); // while the bot may still be inside the volume
    run.game.Seconds(1, kStepDt / 2);
    EXPECT_TRUE(bot.CanMove);
    EXPECT_TRUE(run.Light().StoppedBots.empty());
}

TEST(TrafficLights, CarsHeldOnGreenAllStartTogetherWhenItTurnsRed) {
    LightGame run(Json::array({Car("CarA", 0.2), Car("CarB", 0.1)}));
    run.Light().TurnGreen();
    run.Until([&] { return run.Light().StoppedVehicles.size() == 2; }, 10);
    ASSERT_EQ(run.Light().StoppedVehicles.size(), 2u);
    EXPECT_FALSE(run.Car("CarA").IsFollowing());
    EXPECT_FALSE(run.Car("CarB").IsFollowing());
    // A held car must not creep at all, hence the exact comparison of its percent after a second.
    const double heldAt = run.Car("CarA").GetPercent();
    run.game.Seconds(1, kStepDt / 2);
    EXPECT_EQ(run.Car("CarA").GetPercent(), heldAt);

    // No time passes between this call and the checks: cars are released inside TurnRed itself,
    // whereas bots wait for a delay after TurnGreen.
    run.Light().TurnRed();
    EXPECT_TRUE(run.Car("CarA").IsFollowing());
    EXPECT_TRUE(run.Car("CarB").IsFollowing());
    EXPECT_TRUE(run.Light().StoppedVehicles.empty());
}

// Tagged like a car or a bot but without what the light drives: an error each, never a crash.
TEST(TrafficLights, ATaggedObjectWithoutItsPartsIsAnErrorNotACrash) {
    // A collider and a tag are enough to set off the trigger, but there is no PathFollower or
    // IOBots behind them.
    auto standIn = [](const char* name, const char* tag, float x) {
        return Json{{"name", name},
                    {"tag", tag},
                    {"transform", {{"position", {x, 0, 20}}}},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"Size", {1, 1, 1}}}})}};
    };
    for (bool green : {true, false}) {
        SCOPED_TRACE(green ? "green" : "red");
        ls::LogCapture log;
        // Both begin at x -10, outside the trigger. Only the one that matters for the current
        // colour is moved in below, so the single error can only come from that one.
        LightGame run(Json::array({standIn("Van", "car", -10), standIn("Walker", "bot", -10)}));
        if (green) run.Light().TurnGreen();
        run.game.Seconds(0.1f, kStepDt / 2);
        run.Child(green ? "Van" : "Walker").GetTransform().SetPosition({2, 0, 20});
        run.game.Seconds(0.5f, kStepDt / 2);
        // The object stays inside for half a second and may still be reported only once, so an
        // error repeated on each step would fail here.
        EXPECT_EQ(log.Count(ls::LogLevel::Error, green ? "tagged \"car\" but has no PathFollower"
                                                       : "tagged \"bot\" but has no IOBots"),
                  1);
        EXPECT_TRUE(run.Light().StoppedVehicles.empty());
        EXPECT_TRUE(run.Light().StoppedBots.empty());
    }
}

TEST(TrafficLights, ACarThatEntersOnRedIsNotHeldEvenIfItTurnsGreenWhileInside) {
    // The wait for x > 1 puts the car's centre inside the trigger while the light is red. Turning
    // green before it had entered would hold it instead.
    LightGame run(Json::array({Car("CarA", 0.3)}));
    // Into the volume (x 0.5 .. 3.5) on red, then green while the car is still inside.
    run.Until([&] { return run.Car("CarA").GetTransform().GetPosition().x > 1.0f; }, 10);
    run.Light().TurnGreen();
    run.game.Seconds(1, kStepDt / 2);
    EXPECT_TRUE(run.Car("CarA").IsFollowing());
    EXPECT_TRUE(run.Light().StoppedVehicles.empty());
}

TEST(TrafficLights, BotsHeldBeforeAGreenGoWhenItsDelayEndsWithThoseHeldOnTheNextRed) {
    Json extra =
        Json::array({lstest::BotObject("Late", "LatePath"),
                     {{"name", "LatePath"},
                      {"components",
                       Json::array({{{"type", "Path"}, {"Points", {{2, 0, 18}, {2, 0, 60}}}}})}}});
    LightGame run(extra);
    IOBots& early = run.Rival();
    IOBots& late = run.Rival("Late");
    // Sets up by hand what a red light leaves behind: the bot in StoppedBots with CanMove false.
    // That way it is already waiting when the green starts its delay.
    run.Light().StoppedBots.push_back(&early);
    early.CanMove = false;
    run.Light().TurnGreen();
    // Red again at once: the late bot, starting in front of the volume, runs into the red.
    run.game.Frames(1, kStepDt / 2);
    // Turning red must not cancel the release that the green has started; the rest of the test
    // depends on it still being due.
    run.Light().TurnRed();
    run.game.game->StartLevel();
    early.CanMove = false; // the start lets every bot go; the light still holds this one
    run.Until([&] { return run.Light().StoppedBots.size() == 2; }, 3);
    ASSERT_EQ(run.Light().StoppedBots.size(), 2u) << "the late bot is held on red";
    // Only the early bot is waited for, yet the late one must be free at that same moment,
    // although it was held after the green had ended.
    const float waited = run.Until([&] { return early.CanMove; }, 4);
    EXPECT_GE(waited, 0.0f);
    EXPECT_TRUE(late.CanMove) << "the list goes as a whole";
    EXPECT_TRUE(run.Light().StoppedBots.empty());
    // Still red, so the release came from the earlier green and not from a new switch.
    EXPECT_EQ(run.Light().GetState(), State::red);
}

TEST(TrafficLights, LampsSwapPlacesAndLooksAndTheStopLampComesBack) {
    LightGame run(Json::array());
    EXPECT_FLOAT_EQ(run.Lamp("stop").GetLocalPosition().x, kStopStartX);
    EXPECT_EQ(run.LampMaterial("stop"), "Halt");
    EXPECT_EQ(run.LampMaterial("open"), "Off");
    // Going round three times shows any drift: a slide that started from the wrong place would add
    // its error each round, far above the 1e-5 tolerance.
    for (int i = 0; i < 3; ++i) {
        run.Light().TurnGreen();
        run.game.Seconds(0.5f, kStepDt / 2);
        EXPECT_EQ(run.LampMaterial("stop"), "Off");
        EXPECT_EQ(run.LampMaterial("open"), "Go");
        EXPECT_NEAR(run.Lamp("stop").GetLocalPosition().x, kStopStartX + kMoveFactor, 1e-5f);
        EXPECT_NEAR(run.Lamp("open").GetLocalPosition().x, kStopStartX - kMoveFactor, 1e-5f);
        run.Light().TurnRed();
        run.game.Seconds(0.5f, kStepDt / 2);
        EXPECT_EQ(run.LampMaterial("stop"), "Halt");
        EXPECT_EQ(run.LampMaterial("open"), "Off");
        EXPECT_NEAR(run.Lamp("stop").GetLocalPosition().x, kStopStartX, 1e-5f);
        EXPECT_NEAR(run.Lamp("open").GetLocalPosition().x, kStopStartX + 2 * kMoveFactor, 1e-5f);
    }
}

TEST(TrafficLights, SwitchesEveryChangeTimeAndNotAtAllWithoutAStopLamp) {
    {
        LightGame run(Json::array(), 2.0f);
        const State first = run.Light().GetState();
        std::vector<State> seen;
        // The looks at 1, 2, 3 and 4 s fall half a second away from the switches at 1.5 and 3.5 s,
        // so rounding of the steps cannot change the result.
        for (int i = 0; i < 4; ++i) {
            run.game.Seconds(1.0f, kStepDt / 2);
            seen.push_back(run.Light().GetState());
        }
        const State other = first == State::red ? State::green : State::red;
        // The first tick comes 2 s after the start, i.e. 1.5 s into this run.
        EXPECT_EQ(seen, (std::vector<State>{first, other, other, first}));
    }
    {
        // In 2 s a light with a 0.5 s period would switch about four times. Here neither those
        // ticks nor the direct TurnGreen may take it off red.
        LightGame run(Json::array(), 0.5f, false);
        run.Light().TurnGreen();
        run.game.Seconds(2, kStepDt / 2);
        EXPECT_EQ(run.Light().GetState(), State::red);
    }
}

TEST(TrafficLights, TheJunctionShowsWhileThePlayerIsInItsZone) {
    // The zone is 4 deep around z 10, so it runs from 8 to 12. The distances 9, 12 and 13 below
    // stand for inside, the far face, and past it with room for the player's collider.
    Json zone = {{"name", "Zone"},
                 {"transform", {{"position", {0, 0, 10}}}},
                 {"components",
                  Json::array({{{"type", "BoxCollider"}, {"IsTrigger", true}, {"Size", {10, 3, 4}}},
                               {{"type", "EnableDisableChowk"},
                                {"Chowk", Ref("Junction", "GameObject")}}})}};
    Json junction = {{"name", "Junction"}, {"active", false}};
    BotGame run(100, true, Json::array({zone, junction}));
    auto& player = *PlayerV2::Instance;
    player.GetGameObject().AddComponent<ls::SphereCollider>().IsTrigger = true;
    ls::GameObject& shown = run.Child("Junction");
    // The rival passes first: it is no player.
    run.game.RunUntil([&] { return run.Rival().PathFollower->GetDistance() > 12; }, 10, kStepDt);
    EXPECT_FALSE(shown.ActiveSelf());
    // The player sets off only now, which is why the rival could cross the zone alone first. The
    // pointer is not released again, so the player runs on through the zone.
    InputController::Instance->OnPointerDown();
    run.game.RunUntil([&] { return player.PathFollower->GetDistance() > 9; }, 10, kStepDt);
    EXPECT_TRUE(shown.ActiveSelf());
    run.game.RunUntil([&] { return player.PathFollower->GetDistance() > 13; }, 10, kStepDt);
    EXPECT_FALSE(shown.ActiveSelf());
}

} // namespace
