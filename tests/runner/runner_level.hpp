/*
 * Builds a small level as JSON, loads it into a gameplay fixture and lets a test drive the runner
 * in it. The constructor of RunnerGame hands the result of RunnerLevel to the fixture, runs one
 * frame to load it and only then starts the level. Its accessors read the static instances of the
 * loaded components, so they are of use only after that frame. FakePickUp is attached by the test
 * itself; the runner then calls its Move and Stop, which keep the counts that the test reads.
 */
#pragma once
// A level for runner tests: the player's runner on a straight path of a given length along +Z,
// ending at a bus with three seats, and a full-screen touch field on a canvas.
//
// Tuning: on foot 10 top speed, 5 per second (GameplayFixture::Config); coasting 20 per second;
// the run animation is updated once a hold has lasted over 0.25 s.

#include <string>

#include "runner/ibot_interface.hpp"
#include "runner/imodifiers.hpp"
#include "runner/input_controller.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"
#include "support/gameplay_fixture.hpp"
#include "traffic/bus_controller.hpp"

namespace lstest {

// The length sets three things at once. With 100, the runner's path goes from z = 0 to z = 100,
// the bus stands at z = 100, and its own path leads from there to z = 300.
inline Json RunnerLevel(float pathLength) {
    // Makes a reference to an object or component by its place in the level: "Player/shoe_l" is
    // the child shoe_l of Player. The names must match those in the children lists below, so
    // rename both together.
    auto ref = [](const char* path, const char* type) {
        return Json{{"ref", path}, {"type", type}};
    };
    // Of the children only "normal" is left without "active": false. The ride models and the other
    // skins start hidden, so a test can see a pick-up show them. The PathFollower is given no path
    // of its own here; PlayerV2 names it in PathSpline.
    Json player = {
        {"name", "Player"},
        {"tag", "player"},
        {"components", Json::array({
                           {{"type", "PathFollower"}},
                           {{"type", "Animator"}},
                           {{"type", "InputController"}, {"PressedTimeToAnimate", 0.25}},
                           {{"type", "PlayerV2"},
                            {"DecellerationRate", 20},
                            {"Stopped", true},
                            {"PathSpline", ref("Path", "Path")},
                            {"ModifierReferences",
                             {{"Skateboard", ref("Player/skateboard", "GameObject")},
                              {"Bicycle", ref("Player/bicycle", "GameObject")},
                              {"shoe", Json::array({ref("Player/shoe_l", "GameObject"),
                                                    ref("Player/shoe_r", "GameObject")})}}},
                            {"Animator", ref("Player", "Animator")},
                            {"NormalSkin", ref("Player/normal", "GameObject")},
                            {"SkateBoardSkin", ref("Player/skateskin", "GameObject")},
                            {"BicycleSkin", ref("Player/bikeskin", "GameObject")},
                            {"SkateShoesSkin", ref("Player/shoeskin", "GameObject")},
                            {"PunchScale", 1.5},
                            {"PunchEaseTime", 0.1}},
                       })},
        {"children", Json::array({{{"name", "skateboard"}, {"active", false}},
                                  {{"name", "bicycle"}, {"active", false}},
                                  {{"name", "shoe_l"}, {"active", false}},
                                  {{"name", "shoe_r"}, {"active", false}},
                                  {{"name", "normal"}},
                                  {{"name", "skateskin"}, {"active", false}},
                                  {{"name", "bikeskin"}, {"active", false}},
                                  {{"name", "shoeskin"}, {"active", false}}})}};
    // The bus refers to its own parts through the same kind of path, "Bus/seats" for the label and
    // "Bus" for the follower.
    Json bus = {
        {"name", "Bus"},
        {"transform", {{"position", {0, 0, pathLength}}}},
        {"components", Json::array({{{"type", "PathFollower"}, {"Path", ref("BusPath", "Path")}},
                                    {{"type", "BusController"},
                                     {"SeatsText", ref("Bus/seats", "TextLabel3D")},
                                     {"m_FollowerComponent", ref("Bus", "PathFollower")},
                                     {"m_AccelerationRate", 10},
                                     {"MaxSpeed", 20},
                                     {"totalNumberOfSeatsAvailable", 3},
                                     {"PunchScale", 1.2},
                                     {"PunchEaseTime", 0.1}}})},
        {"children", Json::array({{{"name", "seats"},
                                   {"components", Json::array({{{"type", "TextLabel3D"}}})}}})}};
    // The touch field's anchors run from 0 to 1 with a size of 0, so it fills the canvas at any
    // screen size.
    Json children = Json::array({
        {{"name", "Path"},
         {"components",
          Json::array({{{"type", "Path"}, {"Points", {{0, 0, 0}, {0, 0, pathLength}}}}})}},
        {{"name", "BusPath"},
         {"components",
          Json::array(
              {{{"type", "Path"}, {"Points", {{0, 0, pathLength}, {0, 0, pathLength + 200}}}}})}},
        player,
        bus,
        {{"name", "Canvas"},
         {"components", Json::array({{{"type", "Canvas"}}})},
         {"children",
          Json::array({{{"name", "touchfield"},
                        {"components", Json::array({{{"type", "RectTransform"},
                                                     {"AnchorMin", {0, 0}},
                                                     {"AnchorMax", {1, 1}},
                                                     {"Size", {0, 0}}},
                                                    {{"type", "FixedTouchField"}}})}}})}},
    });
    Json level = GameplayFixture::Level("RunLevel", children);
    // Written into the first component, so this relies on GameplayFixture::Level putting the one
    // that reads Spline at index 0.
    level["components"][0]["Spline"] = ref("Player", "PathFollower");
    return level;
}

// A game with one runner level, loaded and (unless told otherwise) started.
struct RunnerGame {
    // The key "run" must be the same in the level map and in the list given to Config, as it ties
    // the two together.
    explicit RunnerGame(float pathLength = 100, bool start = true)
        : game({{"run", RunnerLevel(pathLength)}}, GameplayFixture::Config({"run"})) {
        // Has to come before StartLevel, which needs the level to be loaded. With start = false a
        // test can still change the runner before the start.
        game.Frames(1);
        if (start) game.game->StartLevel();
    }
    // The instances are dereferenced unchecked, here and in the accessors below.
    PlayerV2& Runner() { return *PlayerV2::Instance; }
    InputController& Input() { return *InputController::Instance; }
    ls::PathFollower& Follower() { return *Runner().PathFollower; }
    BusController& Bus() { return *BusController::Instance; }

    GameplayFixture game;
};

// A pick-up as a runner sees it (the player's or a rival's), counting the runner's calls.
class FakePickUp : public ls::Component, public Imodifiers, public IBotInterface {
    LS_OBJECT_INLINE(FakePickUp, ls::Component, "FakePickUp")
public:
    int Moves = 0;
    int Stops = 0;
    // Touching a collider attaches nothing; tests set the runner's kind and interface themselves.
    void OnContact(ls::Collider&) override {}
    // Both overloads raise the same counter, so two runners sharing one pick-up could not be told
    // apart.
    void Move(PlayerV2&) override { ++Moves; }
    void Move(IOBots&) override { ++Moves; }
    void Stop(PlayerV2& runner) override { CountStop(runner); }
    void Stop(IOBots& bot) override { CountStop(bot); }

private:
    // Takes the type that both runners convert to, so the two Stop overloads behave the same.
    void CountStop(RunnerMotion& runner) {
        ++Stops;
        // Move leaves this flag alone, so a test that needs a moving runner has to clear it
        // itself.
        runner.Stopped = true;
    }
};

} // namespace lstest
