// The shipped levels (content/levels) as the game plays them: every configured level loads with
// its runner, path and bus, and the first streets take a holding runner to the bus door. Whether a
// level can be won against its rivals is the balance report's business (tests/content).
#include <gtest/gtest.h>

#include "core/extension_methods.hpp"
#include "core/game_config.hpp"
#include "core/level.hpp"
#include "runner/input_controller.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"
#include "support/gameplay_fixture.hpp"
#include "traffic/bus_controller.hpp"

namespace {

using lstest::EventLog;
using lstest::GameplayFixture;

const std::vector<std::string> kOwnFiles = {
    "levels/", "config/", "animators/", "templates/runner", "templates/bus", "templates/managers"};

struct ShippedLevel {
    std::string name;
    double pathLength = 0;
    int seats = 0;
    int rivals = 0;
    bool startsOnTheRight = true;
    float secondsToBoard = 0;
    std::string runState;
    std::string defeatState;
};

// Loads a level; with `ride`, also holds the screen until the runner boards.
ShippedLevel Play(GameplayFixture& game, int levelNumber, bool ride) {
    game.Prefs().SetInt("CurrentLevel", levelNumber);
    game.game->RestartLevel();
    game.Frames(1);
    ShippedLevel out;
    if (!game.levels->CurrentLevel) {
        ADD_FAILURE() << "level " << levelNumber << " did not load";
        return out;
    }
    Level& level = *game.levels->CurrentLevel;
    out.name = std::string(level.GetGameObject().GetName());
    PlayerV2* runner = PlayerV2::Instance.Get();
    BusController* bus = BusController::Instance.Get();
    if (!runner || !bus || !level.Spline) {
        ADD_FAILURE() << out.name << ": needs a runner, a bus and Level.Spline";
        return out;
    }
    EXPECT_EQ(level.Spline.Get(), runner->PathFollower.Get()) << out.name;
    out.pathLength = runner->PathSpline->Length();
    out.seats = bus->totalNumberOfSeatsAvailable;
    out.startsOnTheRight = runner->PathSpline->EvaluatePosition(0.0).x > 0;
    // The path ends at the bus door, just outside it.
    const glm::vec3 end = runner->PathSpline->EvaluatePosition(1.0);
    const ls::Ref<ls::Transform> door =
        ExtensionMethods::FindDeepChild(&bus->GetTransform(), "door");
    if (!door) {
        ADD_FAILURE() << out.name << ": the bus has no door";
        return out;
    }
    const glm::vec3 doorFoot = door->GetPosition() * glm::vec3(1, 0, 1);
    EXPECT_LT(glm::distance(end * glm::vec3(1, 0, 1), doorFoot), 1.0f) << out.name;
    // Outside is the bus's right, whichever way the street has turned.
    const glm::vec3 outward = bus->GetTransform().Right();
    EXPECT_GT(glm::dot(end - doorFoot, outward), 0.1f)
        << out.name << ": the path ends inside the bus";

    // The rivals race for real seats; here the bus waits for the player whatever they do, so
    // what is measured is the street itself.
    bus->totalNumberOfSeatsAvailable = 1000;
    out.rivals = int(game.world->FindAllActive<IOBots>().size());

    if (!ride) return out;
    EventLog& events = game.world->CreateGameObject("Events").AddComponent<EventLog>();
    game.game->StartLevel();
    InputController::Instance->OnPointerDown();
    game.Frames(60);
    out.runState = std::string(runner->Animator->CurrentState());
    out.secondsToBoard =
        1.0f + game.RunUntil([&] { return !runner->GetGameObject().ActiveSelf(); }, 60);
    game.Seconds(2.0f);
    EXPECT_EQ(events.Count("OnLevelCompleted"), 1) << out.name;
    EXPECT_GT(bus->m_FollowerComponent->GetPercent(), 0.0) << out.name << ": the bus drives off";

    // The defeat pose is not undone by the "empty" trigger that follows it.
    game.game->RestartLevel();
    game.Frames(1);
    game.game->InvokeAllSeatsOccupied();
    out.defeatState = std::string(PlayerV2::Instance->Animator->CurrentState());
    return out;
}

TEST(ShippedLevels, EveryConfiguredLevelPlaysToTheBus) {
    GameplayFixture game(LASTSEAT_CONTENT_DIR, kOwnFiles);
    game.Frames(1);
    const size_t count = BrindleSDK::GameConfig::Instance()->Levels.LevelsPrefabs.size();
    ASSERT_GE(count, 20u);
    // The first two streets teach: each is ridden to the bus. The others are played by the
    // balance report (tests/content); here they only have to load and make sense.
    std::vector<ShippedLevel> levels;
    for (size_t i = 0; i < count; ++i)
        levels.push_back(Play(game, int(i) + 1, i < 2));

    for (const ShippedLevel& level : levels)
        RecordProperty(level.name + "_seconds", std::to_string(level.secondsToBoard));
    EXPECT_GE(levels[0].secondsToBoard, 10.0f);
    EXPECT_LE(levels[0].secondsToBoard, 20.0f);
    for (size_t i = 0; i < levels.size(); ++i) {
        const ShippedLevel& level = levels[i];
        EXPECT_GT(level.seats, 0) << level.name;
        EXPECT_GE(level.rivals, std::max(2, level.seats)) << level.name << ": a race to lose";
        EXPECT_GE(level.pathLength, 140.0) << level.name;
        EXPECT_LE(level.pathLength, 420.0) << level.name;
        if (i < 2) {
            EXPECT_LE(level.secondsToBoard, 20.0f) << level.name;
            EXPECT_EQ(level.runState, "run") << level.name;
            EXPECT_EQ(level.defeatState, "defeat") << level.name;
        }
    }
    // Every level is another street: no two share their footpath, length, seats and rivals.
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j)
            EXPECT_FALSE(levels[i].startsOnTheRight == levels[j].startsOnTheRight &&
                         std::abs(levels[i].pathLength - levels[j].pathLength) < 5.0 &&
                         levels[i].seats == levels[j].seats && levels[i].rivals == levels[j].rivals)
                << levels[i].name << " and " << levels[j].name << " are the same race";
}

} // namespace
