// The analytics events and the two local notifications, on the real starting scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "core/game_manager.hpp"
#include "core/level.hpp"
#include "core/storage_manager.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/notification_scheduler.hpp"
#include "services/notifiations.hpp"
#include "support/game_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A wall clock the test sets by hand. Get returns a closure holding `this`, so changing Now alters
// what a running game reads next, and the Clock must outlive the fixtures that were given it.
struct Clock {
    ls::WallTime Now;
    ls::WallClock Get() {
        return [this] { return Now; };
    }
};

// Anything left by an earlier run is removed, so the first game started on this directory counts
// as a first run. The directory is not created here, and each test needs a name of its own.
fs::path FreshDataDirectory(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string("lastseat_services_") + name);
    fs::remove_all(dir);
    return dir;
}

// Two games run one after the other on the same data directory. Each has its own scope, so the
// first world is gone before the second opens what it stored.
TEST(Notifications, AFirstStartThanksTheNewPlayerAndEveryStartRenewsTheOneReminder) {
    const fs::path data = FreshDataDirectory("first");
    Clock clock;
    // ParseUtc fills Now through its second argument. It comes before the fixture, because the
    // expected fire times are counted from this value: the thank-you at 12:00:10, the reminder at
    // 18:00 the next day.
    ls::ParseUtc("2026-03-01T12:00:00Z", clock.Now);
    {
        lstest::GameFixture game({.DataDirectory = data, .Clock = clock.Get()});
        game.Frames(2);
        const auto& scheduled = ls::NotificationScheduler::Current().Get().Scheduled;
        ASSERT_EQ(scheduled.size(), 2u);
        EXPECT_EQ(scheduled[0].Title, "Thanks for Playing ");
        EXPECT_EQ(scheduled[0].Text, "Hope You had fun!");
        EXPECT_EQ(scheduled[0].FireTime, clock.Now + 10s);
        EXPECT_EQ(scheduled[1].Title, "Its been a While");
        EXPECT_EQ(scheduled[1].FireTime, clock.Now + 30h);
        EXPECT_EQ(scheduled[1].ChannelId, "channel_id");
        ASSERT_EQ(ls::NotificationScheduler::Current().Get().Channels.size(), 1u);
        EXPECT_EQ(ls::NotificationScheduler::Current().Get().Channels[0].Name, "Default Channel");
        EXPECT_TRUE(ls::PreferenceStore::Current().HasKey("welcome"));
        // The sound manager's first-run defaults happened on the same first run.
        EXPECT_TRUE(StorageManager::Instance()->SettingsPanelVariables.Music());
    }
    // After two hours the thank-you is past its ten seconds, while the old reminder still has 28
    // hours to go. One entry at the new Now + 30h therefore shows that the reminder was replaced,
    // not added to.
    clock.Now += 2h;
    {
        lstest::GameFixture game({.DataDirectory = data, .Clock = clock.Get()});
        game.Frames(2);
        const auto& scheduled = ls::NotificationScheduler::Current().Get().Scheduled;
        ASSERT_EQ(scheduled.size(), 1u) << "the thank-you was shown or cancelled, never sent again";
        EXPECT_EQ(scheduled[0].Title, "Its been a While");
        EXPECT_EQ(scheduled[0].FireTime, clock.Now + 30h);
    }
}

TEST(Notifications, EveryReminderTextCanBeChosen) {
    lstest::GameFixture game;
    game.Frames(1);
    Notifiations* notifications = game.world->FindFirstActive<Notifiations>();
    ASSERT_NE(notifications, nullptr);
    notifications->msgs = {"a", "b", "c"};
    std::map<std::string, int> seen;
    auto& scheduler = ls::NotificationScheduler::Current();
    for (int i = 0; i < 300; ++i) {
        // With the list emptied first, at(0) below is the reminder just scheduled; at also throws
        // if none was.
        scheduler.CancelAllScheduled();
        notifications->retention_reminder();
        ++seen[scheduler.Get().Scheduled.at(0).Text];
    }
    ASSERT_EQ(seen.size(), 3u);
    // 300 picks among three texts average 100 each, so a floor of 60 leaves ample room for chance
    // and still catches a text that is rarely picked.
    for (const auto& [text, count] : seen)
        EXPECT_GT(count, 60) << text;
}

TEST(Analytics, StartFailRestartStartSendsStartFailStartWithTheLevelsName) {
    lstest::GameFixture game;
    game.Frames(2);
    auto* manager = BrindleSDK::GameManager::Instance().Get();
    manager->StartLevel();
    // Copied into a string of its own, so the comparisons at the end do not lean on the level
    // object after the restart.
    const std::string name(Level::Instance->GetGameObject().GetName());
    manager->LevelFail();
    manager->RestartLevel();
    game.Frames(1);
    manager->StartLevel();
    const auto& events = ls::Analytics::Current().Events();
    // Exactly three, so RestartLevel sends no event itself; the third comes from the second
    // StartLevel.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Status, ls::ProgressionStatus::Start);
    EXPECT_EQ(events[1].Status, ls::ProgressionStatus::Fail);
    EXPECT_EQ(events[2].Status, ls::ProgressionStatus::Start);
    for (const auto& e : events)
        EXPECT_EQ(e.Name, name);
    EXPECT_TRUE(ls::Analytics::Current().IsInitialized());
}

} // namespace
