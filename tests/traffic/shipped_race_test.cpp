// The shipped levels as a race: whatever the lights and the traffic draw, a player holding the
// screen the whole way beats the rivals to the bus, and a player who never runs sees the rivals
// fill it. Rivals, lights and cars all come from content/.
#include <gtest/gtest.h>

#include "core/game_config.hpp"
#include "runner/input_controller.hpp"
#include "runner/player_runner.hpp"
#include "support/gameplay_fixture.hpp"
#include "traffic/bus_controller.hpp"

namespace {

using lstest::EventLog;
using lstest::GameplayFixture;

const std::vector<std::string> kOwnFiles = {"levels/",         "config/",
                                            "templates/rival", "templates/walker",
                                            "templates/light", "templates/car"};

struct Race {
    Race(int levelNumber, uint64_t seed) : game(LASTSEAT_CONTENT_DIR, kOwnFiles) {
        game.Prefs().SetInt("CurrentLevel", levelNumber);
        game.world->GetRandom().Seed(seed);
        game.Frames(1);
        events = &game.world->CreateGameObject("Events").AddComponent<EventLog>();
        game.game->StartLevel();
    }
    GameplayFixture game;
    EventLog* events = nullptr;
};

TEST(ShippedRace, HoldingAllTheWayWinsAndNeverRunningLoses) {
    size_t levels = 0;
    {
        GameplayFixture probe(LASTSEAT_CONTENT_DIR, kOwnFiles);
        levels = BrindleSDK::GameConfig::Instance()->Levels.LevelsPrefabs.size();
    }
    ASSERT_GE(levels, 2u);
    for (int level = 1; level <= int(levels); ++level) {
        for (uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            {
                Race run(level, seed);
                InputController::Instance->OnPointerDown();
                run.game.RunUntil([&] { return run.events->Count("OnLevelCompleted") > 0; }, 40);
                EXPECT_EQ(run.events->Count("OnLevelCompleted"), 1);
                EXPECT_EQ(run.events->Count("AllSeatsOccupied"), 0);
            }
            {
                Race run(level, seed);
                const float took =
                    run.game.RunUntil([&] { return run.events->Count("OnLevelFailed") > 0; }, 45);
                EXPECT_EQ(run.events->Count("OnLevelFailed"), 1) << "the rivals fill the bus";
                EXPECT_EQ(BusController::Instance->GetEnteredCount(),
                          BusController::Instance->totalNumberOfSeatsAvailable);
                EXPECT_LT(took, 35.0f) << "a hesitant player still has a race to lose";
            }
        }
    }
}

} // namespace
