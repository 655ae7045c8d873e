// GameManager's level flow: which template a level number loads, the order of the level events,
// and the outcome flags across a load.
#include <gtest/gtest.h>

#include "core/level.hpp"
#include "platform/services/haptics.hpp"
#include "support/gameplay_fixture.hpp"

namespace {

using lstest::EventLog;
using lstest::GameplayFixture;
using lstest::Json;

// Ten level templates "lvl0".."lvl9" whose roots are named "L0".."L9".
GameplayFixture TenLevels() {
    // The order of this list decides which level a number loads: number n takes entry n - 1, so a
    // stored 3 builds "lvl2", whose root is "L2".
    std::vector<std::pair<std::string, Json>> templates;
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("lvl" + std::to_string(i));
        templates.emplace_back(names.back(), GameplayFixture::Level("L" + std::to_string(i)));
    }
    return GameplayFixture(templates, GameplayFixture::Config(names));
}

// Gives "(none)" for an empty reference, so a load that failed shows up as a name mismatch instead
// of a dereference of nothing.
std::string LiveLevelName(GameplayFixture& game) {
    if (!game.levels->CurrentLevel) return "(none)";
    return std::string(game.levels->CurrentLevel->GetGameObject().GetName());
}

// The log hears only what is raised after it is added, so where a test adds it decides which loads
// appear in Seen.
EventLog& AddEventLog(GameplayFixture& game) {
    return game.world->CreateGameObject("EventLog").AddComponent<EventLog>();
}

TEST(LevelFlow, StartLoadsTheStoredLevelAndInitialisesVibration) {
    GameplayFixture game = TenLevels();
    // The stored number and the log must both be in place before the first frame, because that
    // frame does the load.
    game.Prefs().SetInt("CurrentLevel", 3);
    EventLog& events = AddEventLog(game);
    game.Frames(1);
    EXPECT_EQ(LiveLevelName(game), "L2");
    EXPECT_EQ(Level::Instance.Get(), game.levels->CurrentLevel.Get());
    EXPECT_EQ(events.Seen, std::vector<std::string>{"OnLevelLoaded"});
    EXPECT_TRUE(ls::Haptics::Current().IsInitialized());
}

TEST(LevelFlow, LevelNumbersWrapOverTheTemplateList) {
    GameplayFixture game = TenLevels();
    game.Frames(1);
    struct Case {
        int stored;
        const char* loaded;
    };
    // The number is first held to 1..150, then wrapped over the ten templates as (n - 1) % 10. So
    // 11 gives 10 % 10 = 0, "L0", and 150 gives 149 % 10 = 9, "L9". 151 and 999 both read as 150
    // and end on "L9"; by wrapping alone they would give "L0" and "L8". 0 and -4 read as 1.
    const Case cases[] = {{1, "L0"}, {2, "L1"},  {10, "L9"},  {11, "L0"}, {150, "L9"},
                          {0, "L0"}, {-4, "L0"}, {151, "L9"}, {999, "L9"}};
    for (const Case& c : cases) {
        game.Prefs().SetInt("CurrentLevel", c.stored);
        // The load swaps CurrentLevel at once, so the name is checked before the frame runs. The
        // frame afterwards lets the replaced level be destroyed, which the count below depends on.
        game.game->LoadLevel();
        EXPECT_EQ(LiveLevelName(game), c.loaded) << "stored level " << c.stored;
        game.Frames(1);
    }
    // Each load destroyed the level before it at the end of its frame: one level is live.
    int live = 0;
    for (ls::GameObject* root : game.world->Roots())
        live += root->GetComponent<Level>() != nullptr;
    EXPECT_EQ(live, 1);
}

TEST(LevelFlow, TheOldLevelLivesUntilTheEndOfTheFrameAndHearsTheNewLoad) {
    // The template names its component by the string "EventLog", so the type is registered before
    // the fixture is given that template.
    RegisterAllTypes();
    ls::TypeRegistry::Global().Register(EventLog::StaticType());
    Json withLog = GameplayFixture::Level("Logged");
    withLog["components"].push_back({{"type", "EventLog"}});
    GameplayFixture game({{"logged", withLog}}, GameplayFixture::Config({"logged"}));
    game.Frames(1);
    // These references turn empty when their object is destroyed. A plain pointer could not show
    // that the old level is gone.
    ls::Ref<Level> first = game.levels->CurrentLevel;
    ls::Ref<EventLog> firstLog = first->GetComponent<EventLog>();

    game.game->LoadLevel();
    ASSERT_TRUE(first);
    // The old level's log counts its own load in the first frame and then this one. The new
    // level's log counts 1, so its components were already listening when its own load was
    // announced.
    EXPECT_EQ(firstLog->Count("OnLevelLoaded"), 2);
    EXPECT_EQ(game.levels->CurrentLevel->GetComponent<EventLog>()->Count("OnLevelLoaded"), 1);
    game.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(game.levels->CurrentLevel);
}

TEST(LevelFlow, NextAndPreviousLevel) {
    GameplayFixture game = TenLevels();
    EventLog& events = AddEventLog(game);
    game.Prefs().SetInt("CurrentLevel", 3);
    game.game->NextLevel();
    // The next number is stored before the load, so the level that appears is the one for 4, entry
    // 3 of the list.
    EXPECT_EQ(game.Prefs().GetInt("CurrentLevel"), 4);
    EXPECT_EQ(LiveLevelName(game), "L3");

    // At 150 the stored number goes past the end, the number read stays 150.
    game.Prefs().SetInt("CurrentLevel", 150);
    game.game->NextLevel();
    // The stored number is 150 + 1 = 151, but it reads back as 150 and so loads the last template
    // again.
    EXPECT_EQ(game.Prefs().GetInt("CurrentLevel"), 151);
    EXPECT_EQ(game.storage->CurrentLevel(), 150);
    EXPECT_EQ(LiveLevelName(game), "L9");

    game.Prefs().SetInt("CurrentLevel", 2);
    game.game->Previouslevel();
    EXPECT_EQ(game.Prefs().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(LiveLevelName(game), "L0");

    // At level 1 nothing happens: no store, no load, no event.
    events.Seen.clear();
    // Comparing the object itself is what rules out a reload: a second load of level 1 would also
    // be named "L0", so the name alone would not tell.
    ls::Ref<Level> before = game.levels->CurrentLevel;
    game.game->Previouslevel();
    EXPECT_EQ(game.Prefs().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(game.levels->CurrentLevel, before);
    EXPECT_TRUE(events.Seen.empty());
}

// Records whether "level Reset" had been logged when the load announced itself.
class ResetOrderProbe : public ls::Component {
    LS_OBJECT_INLINE(ResetOrderProbe, ls::Component, "ResetOrderProbe")
public:
    // Must be set before the next load is announced, since the handler uses it without a null
    // check.
    const ls::LogCapture* Log = nullptr;
    // Stays true once any load has seen the message, so a later load cannot hide an early one.
    bool LoggedBeforeLoad = false;
    void OnEnable() override {
        BrindleSDK::GameManagerBase::OnLevelLoaded.Subscribe(this, &ResetOrderProbe::Loaded);
    }
    void OnDisable() override {
        // Pairs with the subscription in OnEnable, so the hub is not left holding a handler of a
        // disabled probe.
        BrindleSDK::GameManagerBase::OnLevelLoaded.Unsubscribe(this, &ResetOrderProbe::Loaded);
    }

private:
    void Loaded() { LoggedBeforeLoad = LoggedBeforeLoad || Log->Contains("level Reset"); }
};

TEST(LevelFlow, RestartRaisesResetThenLoadsTheSameLevelThenLogs) {
    GameplayFixture game = TenLevels();
    game.Prefs().SetInt("CurrentLevel", 7);
    game.Frames(1);
    // Added after the first frame, so that the opening load is not in Seen and the exact list
    // below holds just what the restart raises.
    EventLog& events = AddEventLog(game);
    ls::LogCapture log;
    auto& probe = game.world->CreateGameObject("Probe").AddComponent<ResetOrderProbe>();
    probe.Log = &log;

    game.game->RestartLevel();
    EXPECT_EQ(events.Seen, (std::vector<std::string>{"ResetLvl", "OnLevelLoaded"}));
    // This needs the count on the next line to mean anything: not logged when the load was
    // announced, yet logged once by the end, puts the message after the load.
    EXPECT_FALSE(probe.LoggedBeforeLoad);
    EXPECT_EQ(log.Count(ls::LogLevel::Debug, "level Reset"), 1);
    EXPECT_EQ(game.Prefs().GetInt("CurrentLevel"), 7);
    EXPECT_EQ(LiveLevelName(game), "L6");
}

// Reads the outcome flags while a load announces itself.
class FlagProbe : public ls::Component {
    LS_OBJECT_INLINE(FlagProbe, ls::Component, "FlagProbe")
public:
    bool SawFailed = false;
    bool SawCompleted = false;
    void OnEnable() override {
        BrindleSDK::GameManagerBase::OnLevelLoaded.Subscribe(this, &FlagProbe::Loaded);
    }
    void OnDisable() override {
        BrindleSDK::GameManagerBase::OnLevelLoaded.Unsubscribe(this, &FlagProbe::Loaded);
    }

private:
    void Loaded() {
        // A reference to the live flags. Copying them into the probe's own fields keeps the values
        // as they were during the announcement, before the manager clears them.
        auto& flags = BrindleSDK::GameManager::Instance()->GloabalReferences;
        SawFailed = flags.LevelFailed;
        SawCompleted = flags.LevelCompleted;
    }
};

TEST(LevelFlow, LoadHandlersStillSeeThePreviousOutcomeThenTheFlagsClear) {
    GameplayFixture game = TenLevels();
    game.Frames(1);
    // The probe comes after the first frame, so the load made by NextLevel is the one it reports.
    // Each load overwrites both fields.
    auto& probe = game.world->CreateGameObject("Probe").AddComponent<FlagProbe>();
    game.Flags().LevelFailed = true;
    game.Flags().LevelCompleted = true;
    game.game->NextLevel();
    EXPECT_TRUE(probe.SawFailed);
    EXPECT_TRUE(probe.SawCompleted);
    EXPECT_FALSE(game.Flags().LevelFailed);
    EXPECT_FALSE(game.Flags().LevelCompleted);
}

TEST(LevelFlow, EventHubRunsEachSubscriptionAndUnsubscribesTheLatestEqualOne) {
    GameplayFixture game = TenLevels();
    EventLog& events = AddEventLog(game);
    // A second subscription of the same handlers: every raise now reaches them twice.
    events.OnEnable();
    // Two equal subscriptions give 2 for the first start. OnDisable then takes away one of them,
    // so the second start adds 1 and the count is 3; had it removed both, the count would stay at
    // 2.
    game.game->StartLevel();
    EXPECT_EQ(events.Count("OnLevelStarted"), 2);
    events.OnDisable();
    game.game->StartLevel();
    EXPECT_EQ(events.Count("OnLevelStarted"), 3);

    events.Seen.clear();
    // One subscription is left at this point, so each of the four raises below is recorded once,
    // in the order of the calls.
    game.game->LevelComplete();
    game.game->LevelFail();
    game.game->InvokeAllSeatsOccupied();
    game.game->CurrencyChanged(4);
    EXPECT_EQ(events.Seen, (std::vector<std::string>{"OnLevelCompleted", "OnLevelFailed",
                                                     "AllSeatsOccupied", "OnCurrencyChanged(4)"}));
}

TEST(LevelFlow, ABrokenTemplateListIsLoggedAndNothingIsLoaded) {
    struct Case {
        const char* what;
        Json config;
        std::vector<std::pair<std::string, Json>> templates;
        const char* error;
    };
    // A root with nothing but a name can be built as an object, which takes this case past the
    // empty list check to the search for the Level component.
    Json noLevelComponent = {{"name", "Bare"}};
    const Case cases[] = {
        {"empty list", GameplayFixture::Config({}), {}, "LevelsPrefabs is empty"},
        {"root without Level",
         GameplayFixture::Config({"bare"}),
         {{"bare", noLevelComponent}},
         "has no Level component"},
    };
    for (const Case& c : cases) {
        GameplayFixture game(c.templates, c.config);
        EventLog& events = AddEventLog(game);
        ls::LogCapture log;
        // Two frames rather than one, so that the count of 1 also shows that the failed load is
        // not tried and logged again on the next frame.
        game.Frames(2);
        EXPECT_EQ(log.Count(ls::LogLevel::Error, c.error), 1) << c.what;
        EXPECT_FALSE(game.levels->CurrentLevel) << c.what;
        EXPECT_EQ(events.Count("OnLevelLoaded"), 0) << c.what;
    }
}

} // namespace
