// StorageManager: the game's stored values read and written straight through the preference
// store, the level number read clamped, and the currency announced on every write.
#include <gtest/gtest.h>

#include "core/prefs_bool.hpp"
#include "hud/hud_manager.hpp"
#include "platform/ui/text.hpp"
#include "support/gameplay_fixture.hpp"

namespace {

using lstest::EventLog;
using lstest::GameplayFixture;

struct StorageTest : ::testing::Test {
    // Declared first because the two references below point into it, and members are initialised
    // in the order of declaration. With no templates and an empty level list, these tests deal
    // with the stored values alone.
    GameplayFixture game{{}, GameplayFixture::Config({})};
    StorageManager& storage = *game.storage;
    ls::PreferenceStore& prefs = game.Prefs();
};

TEST_F(StorageTest, LevelNumberReadsClampedAndIsStoredAsGiven) {
    EXPECT_EQ(storage.CurrentLevel(), 1); // no key yet
    struct Case {
        int stored;
        int read;
    };
    for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{42, 42}, Case{150, 150},
                         Case{151, 150}, Case{100000, 150}}) {
        // With an argument CurrentLevel writes, without one it reads. The clamp to 1..150 is in
        // the read: 151 stays 151 in the store and reads as 150.
        storage.CurrentLevel(c.stored);
        EXPECT_EQ(storage.CurrentLevel(), c.read) << "stored " << c.stored;
        EXPECT_EQ(prefs.GetInt("CurrentLevel"), c.stored);
    }
}

TEST_F(StorageTest, SettingsFlagsAreAnyNonZeroIntAndStoreOneOrZero) {
    SettingsVars& flags = storage.SettingsPanelVariables;
    EXPECT_FALSE(flags.Music());
    EXPECT_FALSE(flags.SFX());
    EXPECT_FALSE(flags.Haptics());

    flags.SFX(true);
    flags.Haptics(false);
    // The default of -1 tells a stored 0 from a key that was never written, which matters for the
    // flag that is off.
    EXPECT_EQ(prefs.GetInt("SFX", -1), 1);
    EXPECT_EQ(prefs.GetInt("Haptics", -1), 0);
    EXPECT_TRUE(flags.SFX());

    // Written by some other means: any non-zero value is on, but PrefsBool wants exactly 1.
    prefs.SetInt("Music", 2);
    EXPECT_TRUE(flags.Music());
    // The default passed is true, so the false can only come from the stored 2. The default counts
    // only when the key is absent, as the next line shows.
    EXPECT_FALSE(PrefsBool::GetBool("Music", true));
    EXPECT_TRUE(PrefsBool::GetBool("Absent", true));
    PrefsBool::SetBool("Absent", true);
    EXPECT_EQ(prefs.GetInt("Absent"), 1);
}

TEST_F(StorageTest, CurrencyIsStoredAndAnnouncedOnEveryWrite) {
    EventLog& events = game.world->CreateGameObject("Events").AddComponent<EventLog>();
    EXPECT_EQ(storage.Wallet.Currency(), 0);
    storage.Wallet.Currency(7);
    EXPECT_EQ(prefs.GetInt("Currency"), 7);
    // Goes through the same announced write as a direct set: 7 + 1 is stored as 8 and raises a
    // second event.
    storage.Wallet.Increment();
    EXPECT_EQ(storage.Wallet.Currency(), 8);
    EXPECT_EQ(events.Seen,
              (std::vector<std::string>{"OnCurrencyChanged(7)", "OnCurrencyChanged(8)"}));
}

TEST_F(StorageTest, ResetPrefsGoesBackToLevelOneAndNoCurrencyKeepingTheSettings) {
    EventLog& events = game.world->CreateGameObject("Events").AddComponent<EventLog>();
    storage.CurrentLevel(12);
    storage.Wallet.Currency(3);
    storage.SettingsPanelVariables.Music(true);
    storage.SettingsPanelVariables.SFX(false);
    prefs.SetFloat("welcome", 1.0f);
    // Set away from 1 so that the reset has something to undo. It also shows that the level goes
    // back to 1, not to the start level held here.
    storage.DefaultStartLevel = 9;
    // The currency write above has already been announced; clearing leaves just the event of the
    // reset.
    events.Seen.clear();

    storage.ResetPrefs();
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 1);
    // The -1 default shows that the reset writes a 0 rather than removing the key.
    EXPECT_EQ(prefs.GetInt("Currency", -1), 0);
    EXPECT_EQ(storage.DefaultStartLevel, 1);
    EXPECT_EQ(events.Seen, std::vector<std::string>{"OnCurrencyChanged(0)"});
    EXPECT_TRUE(storage.SettingsPanelVariables.Music());
    EXPECT_EQ(prefs.GetInt("SFX", -1), 0);
    // A key that the reset does not deal with survives, so the store is not wiped as a whole.
    EXPECT_TRUE(prefs.HasKey("welcome"));
}

TEST_F(StorageTest, StoringTheLevelNumberRefreshesTheHudLabelAtOnce) {
    HUDManager& hud = game.world->CreateGameObject("HUD").AddComponent<HUDManager>();
    ls::Text& label = game.world->CreateGameObject("leveltxt").AddComponent<ls::Text>();
    hud.References.LevelTxt = &label;
    storage.CurrentLevel(5);
    // No frame has run since the write, so the label was refreshed within the call itself.
    EXPECT_EQ(label.GetText(), "Level 5");
    storage.CurrentLevel(151);
    // The label shows the number as read, 150, while the store holds 151.
    EXPECT_EQ(label.GetText(), "Level 150");

    // Without its label the refresh fails and is logged, and the number is stored all the same.
    hud.References.LevelTxt.Reset();
    ls::LogCapture log;
    storage.CurrentLevel(6);
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 6);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "UpdateLevelTxt"), 1);
}

} // namespace
