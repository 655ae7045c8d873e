// The HUD's buttons and the three settings switches.
#include <gtest/gtest.h>

#include "core/storage_keys.hpp"
#include "feedback/haptics_manager.hpp"
#include "hud_fixture.hpp"
#include "platform/services/haptics.hpp"

namespace {

using hudtest::HudGame;
using Names = std::vector<std::string>;

// hud.json authors every knob at x 45 (on); MoveFactor 90 puts "off" at -45.
constexpr float kOn = 45.0f;
constexpr float kOff = -45.0f;

float KnobX(const ls::Ref<ls::RectTransform>& knob) {
    return knob->GetTransform().GetLocalPosition().x;
}

// Call this before the first frame, since the switches take their starting state from these flags.
// Without the Welcome value the game would count as a first run and the sound manager would write
// its own flags.
void StoreFlags(HudGame& game, bool on) {
    game.Prefs().SetFloat(StorageKeys::Welcome, 1.0f); // not a first run
    for (const char* key : {StorageKeys::SFX, StorageKeys::Music, StorageKeys::Haptics})
        game.Prefs().SetInt(key, on ? 1 : 0);
}

// The order is SFX, music, vibration, the same as in Tracks(), so one index means the same switch
// in both.
std::vector<float> Knobs(HudGame& game) {
    auto& s = game.Settings();
    return {KnobX(s.GetSfxKnob()), KnobX(s.GetMusicKnob()), KnobX(s.GetVibrationKnob())};
}

// Each track's colour as "on", "off" or "other": on and off must read apart at a glance.
Names Tracks(HudGame& game) {
    auto& s = game.Settings();
    Names out;
    for (const auto* track : {&s.SfxTrack, &s.MusicTrack, &s.VibrationTrack}) {
        // An unassigned track becomes a readable word in the failed comparison instead of a null
        // dereference.
        if (!*track) {
            out.push_back("missing");
            continue;
        }
        const ls::Color c = (*track)->GetColor();
        // The on colour is tested first, so if both colours were equal a switched-off track would
        // still read "on". The first test below therefore also checks that the two differ.
        out.push_back(c == s.TrackOnColor ? "on" : c == s.TrackOffColor ? "off" : "other");
    }
    return out;
}

TEST(Settings, KnobsFollowTheStoredFlagsFromTheFirstFrame) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "all on" : "all off");
        HudGame game;
        StoreFlags(game, on);
        game.Frames(1);
        game.Seconds(0.3f);
        float x = on ? kOn : kOff;
        // The floats are compared exactly: a knob has to land on 45 or -45, not merely close to
        // it.
        EXPECT_EQ(Knobs(game), (std::vector<float>{x, x, x}));
        const char* look = on ? "on" : "off";
        EXPECT_EQ(Tracks(game), (Names{look, look, look}));
        EXPECT_FALSE(game.Settings().TrackOnColor == game.Settings().TrackOffColor);
    }
}

TEST(Settings, FirstRunShowsEverySwitchOn) {
    HudGame game; // nothing stored: the sound manager writes the first-run flags first
    game.Frames(1);
    game.Seconds(0.3f);
    EXPECT_EQ(Knobs(game), (std::vector<float>{kOn, kOn, kOn}));
    EXPECT_TRUE(game.storage->SettingsPanelVariables.SFX());
}

// One row of the parameter table. Knob is a pointer to a getter, because the table is built before
// any HudGame exists; the test applies it to its own game's settings.
struct Switch {
    const char* Button;
    const char* Key;
    const char* OffLog;
    const char* OnLog;
    ls::Ref<ls::RectTransform> (SettingsManager::*Knob)() const;
    int Row; // in Tracks()
};

class SettingsSwitch : public testing::TestWithParam<Switch> {};

TEST_P(SettingsSwitch, OffAndOnAgainComesBackToWhereItStarted) {
    const Switch& sw = GetParam();
    HudGame game;
    StoreFlags(game, true);
    game.Frames(1);
    // The outer parentheses are needed because a call binds tighter than the .* operator.
    auto knob = (game.Settings().*sw.Knob)();
    // Drops whatever was logged during startup, so the check at the end sees only what the taps
    // caused.
    game.Log.Clear();

    ASSERT_TRUE(game.Tap("settingbutton"));
    game.Seconds(0.5f);               // the panel pops in
    ASSERT_TRUE(game.Tap(sw.Button)); // while the settings pause the game
    game.Seconds(0.3f);
    // The default of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(game.Prefs().GetInt(sw.Key, -1), 0);
    EXPECT_EQ(KnobX(knob), kOff);
    EXPECT_EQ(Tracks(game)[size_t(sw.Row)], "off");

    ASSERT_TRUE(game.Tap(sw.Button));
    game.Seconds(0.3f);
    EXPECT_EQ(game.Prefs().GetInt(sw.Key, -1), 1);
    EXPECT_EQ(KnobX(knob), kOn);
    EXPECT_EQ(Tracks(game)[size_t(sw.Row)], "on");

    // Other log lines are ignored, but order and repeats count: a handler that ran twice per tap
    // would add an extra entry and fail the comparison.
    Names said;
    for (const auto& line : game.Log.Lines())
        if (line.text == sw.OffLog || line.text == sw.OnLog) said.push_back(line.text);
    EXPECT_EQ(said, (Names{sw.OffLog, sw.OnLog}));
}

// The key doubles as the test name's suffix, so it has to be unique and free of spaces and
// punctuation, which the log texts are not.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsSwitch,
                         testing::Values(Switch{"sfxbutton", "SFX", "SfxMuted", "SfxUnmuted",
                                                &SettingsManager::GetSfxKnob, 0},
                                         Switch{"musicbutton", "Music", "MusicMuted",
                                                "Music Unmuted", &SettingsManager::GetMusicKnob, 1},
                                         Switch{"vibrationbutton", "Haptics", "No Vibrations",
                                                "Vibrations Enabled",
                                                &SettingsManager::GetVibrationKnob, 2}),
                         [](const auto& info) { return std::string(info.param.Key); });

TEST(Settings, AClickDuringASlideStillEndsExactlyOnOrOff) {
    HudGame game;
    StoreFlags(game, true);
    game.Frames(1);
    auto& settings = game.Settings();
    auto knob = settings.GetSfxKnob();

    // The second toggle arrives while the knob is between 45 and -45. The new slide has to win and
    // end on the exact value, with no leftover from the interrupted one.
    settings.ToggleSfx();
    game.Frames(3); // part of the way to off
    settings.ToggleSfx();
    game.Seconds(0.3f);
    EXPECT_EQ(KnobX(knob), kOn);
    EXPECT_TRUE(game.storage->SettingsPanelVariables.SFX());

    // An odd number of toggles starting from on: off, on, off. Two frames apart, each one
    // interrupts the slide before it, and the last one decides both the knob and the flag.
    for (int i = 0; i < 3; ++i) {
        settings.ToggleSfx();
        game.Frames(2);
    }
    game.Seconds(0.3f);
    EXPECT_EQ(KnobX(knob), kOff);
    EXPECT_FALSE(game.storage->SettingsPanelVariables.SFX());
}

TEST(Settings, TheMusicSwitchStopsAndStartsTheMusicAtOnce) {
    HudGame game;
    StoreFlags(game, true);
    game.Frames(1);
    auto* music = game.sound->GetTransform()
                      .Find("musicsource")
                      ->GetGameObject()
                      .GetComponent<ls::AudioSource>();
    ASSERT_TRUE(music->IsPlaying());
    // No frame runs between a toggle and its check, so the music has to stop and start inside the
    // call itself.
    game.Settings().ToggleMusic();
    EXPECT_FALSE(music->IsPlaying());
    game.Settings().ToggleMusic();
    EXPECT_TRUE(music->IsPlaying());
}

TEST(Settings, TheVibrationSwitchGatesThePops) {
    HudGame game;
    StoreFlags(game, true);
    game.Frames(1);
    // Pops are compared with this starting count, so earlier ones don't matter: from 4, the muted
    // pop leaves 4 and the next one makes 5.
    const int before = ls::Haptics::Current().PopCount();
    game.Settings().ToggleVibrations();
    HapticsManager::Instance()->SmallPop();
    EXPECT_EQ(ls::Haptics::Current().PopCount(), before);
    game.Settings().ToggleVibrations();
    HapticsManager::Instance()->SmallPop();
    EXPECT_EQ(ls::Haptics::Current().PopCount(), before + 1);
}

TEST(HudButtons, LevelFlowButtonsGoThroughTheGameManager) {
    HudGame game;
    // The event log joins the world before the first frame so that it also hears the first level
    // load, which the total at the end includes.
    auto& events = game.world->CreateGameObject("events").AddComponent<lstest::EventLog>();
    game.Frames(1);

    ASSERT_TRUE(game.Tap("startbutton"));
    EXPECT_EQ(events.Count("OnLevelStarted"), 1);
    EXPECT_EQ(game.Listed(), Names{"in_game"});

    // Failing and completing a level have no button here, so the test calls the game manager
    // directly, then gives the end screen half a second before tapping it.
    game.game->LevelFail();
    game.Seconds(0.5f);
    ASSERT_TRUE(game.Tap("restartbutton"));
    EXPECT_EQ(events.Count("ResetLvl"), 1);
    // A restart stays on level 1; only the next-level button further down moves on to 2.
    EXPECT_EQ(game.storage->CurrentLevel(), 1);
    EXPECT_EQ(game.Listed(), (Names{"welcome", "in_game", "settingbutton"}));

    ASSERT_TRUE(game.Tap("startbutton"));
    game.game->LevelComplete();
    game.Seconds(0.5f);
    ASSERT_TRUE(game.Tap("nextlevelbutton"));
    EXPECT_EQ(game.storage->CurrentLevel(), 2);
    // Three loads in all: the one at startup, the restart and the next level.
    EXPECT_EQ(events.Count("OnLevelLoaded"), 3);
    EXPECT_EQ(game.Hud().References.LevelTxt->Value, "Level 2");
}

} // namespace
