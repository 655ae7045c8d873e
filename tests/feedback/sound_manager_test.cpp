// The sound manager: first-run defaults, music under the Music switch, effects under the SFX
// switch; and the vibration switch on every pop.
#include <gtest/gtest.h>

#include "core/first_run.hpp"
#include "feedback/haptics_manager.hpp"
#include "feedback/sound_manager.hpp"
#include "feedback_world.hpp"
#include "platform/services/haptics.hpp"

namespace {

using feedbacktest::FeedbackWorld;
using Sounds = std::vector<std::string>;

class SoundManagerTest : public ::testing::Test {
protected:
    // A returning player: the marker is there and the flags are as given.
    void Returning(bool music, bool sfx, bool haptics = true) {
        game.Prefs().SetFloat("welcome", 1.0f);
        game.Prefs().SetInt("Music", music);
        game.Prefs().SetInt("SFX", sfx);
        game.Prefs().SetInt("Haptics", haptics);
    }
    SoundManager& Start() {
        root = game.Spawn("sound");
        game.Frames(1);
        return *SoundManager::Instance();
    }
    ls::AudioSource& Source(const char* name) {
        return *root->GetTransform().Find(name)->GetGameObject().GetComponent<ls::AudioSource>();
    }
    void SetMusicFlag(bool on) { game.Prefs().SetInt("Music", on); }

    FeedbackWorld game;
    ls::GameObject* root = nullptr;
};

TEST_F(SoundManagerTest, FirstRunTurnsEverythingOnAndStartsTheMusic) {
    Start();
    auto& prefs = game.Prefs();
    EXPECT_EQ(prefs.GetInt("Music"), 1);
    EXPECT_EQ(prefs.GetInt("SFX"), 1);
    EXPECT_EQ(prefs.GetInt("Haptics"), 1);
    EXPECT_EQ(prefs.TypeOf("welcome"), ls::PrefType::Float);
    EXPECT_EQ(prefs.GetFloat("welcome"), 1.0f);
    EXPECT_EQ(game.SoundsOn("musicsource"), Sounds{"Play music"});
    EXPECT_TRUE(Source("musicsource").IsPlaying());
    EXPECT_TRUE(Source("musicsource").Loop);
}

// The notification scheduler writes the same marker in its own first-run step. Whichever asks
// first, both see a first run, and the defaults are written.
TEST_F(SoundManagerTest, FirstRunIsTheSameAnswerWhicheverFirstRunStepGoesFirst) {
    EXPECT_TRUE(FirstRun::IsFirstRun()); // the scheduler's step, before the sound manager's
    game.Prefs().SetInt("welcome", 0);
    Start();
    EXPECT_EQ(game.Prefs().GetInt("Music"), 1);
    EXPECT_EQ(game.Prefs().GetInt("SFX"), 1);
    EXPECT_EQ(game.Prefs().GetInt("Haptics"), 1);
    EXPECT_TRUE(FirstRun::IsFirstRun()); // and a step that comes after still sees it
    EXPECT_EQ(game.SoundsOn("musicsource"), Sounds{"Play music"});
}

TEST(FirstRun, IsLatchedWithinARunAndDecidedAfreshForTheNext) {
    {
        FeedbackWorld first;
        EXPECT_TRUE(FirstRun::IsFirstRun());
        first.Prefs().SetFloat("welcome", 1.0f);
        EXPECT_TRUE(FirstRun::IsFirstRun()); // writing the marker does not change this run's answer
    }
    FeedbackWorld next;
    next.Prefs().SetFloat("welcome", 1.0f);
    FirstRun::Decide();
    EXPECT_FALSE(FirstRun::IsFirstRun());
    next.Spawn("sound");
    next.Frames(1);
    EXPECT_FALSE(next.Prefs().HasKey("Music")); // a returning player's settings are left alone
}

TEST_F(SoundManagerTest, WithMusicOffTheMusicStaysSilentAndEffectsStillPlay) {
    Returning(false, true);
    SoundManager& sound = Start();
    EXPECT_FALSE(Source("musicsource").IsPlaying());
    EXPECT_TRUE(game.SoundsOn("musicsource").empty());
    sound.BusPop();
    EXPECT_EQ(game.SoundsOn("sfxsource"), Sounds{"OneShot pop"});
}

TEST_F(SoundManagerTest, TheMusicSwitchStartsAndStopsTheMusicAtOnce) {
    Returning(true, true);
    SoundManager& sound = Start();
    ls::AudioSource& music = Source("musicsource");
    ASSERT_TRUE(music.IsPlaying());

    SetMusicFlag(false);
    sound.PlayMusic();
    EXPECT_FALSE(music.IsPlaying());
    SetMusicFlag(true);
    sound.PlayMusic();
    EXPECT_TRUE(music.IsPlaying());
    sound.PlayMusic(); // already on: the track goes on instead of starting over
    EXPECT_EQ(game.SoundsOn("musicsource"), (Sounds{"Play music", "Stop music", "Play music"}));

    // A flag changed by someone who did not call PlayMusic is followed within a frame.
    SetMusicFlag(false);
    game.Frames(1);
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(SoundManagerTest, EffectsSetTheVolumeAndPlayOnTopUnlessMuted) {
    Returning(true, false);
    SoundManager& sound = Start();
    ls::AudioSource& sfx = Source("sfxsource");
    sound.PlayHorn(0.45f);
    EXPECT_FLOAT_EQ(sfx.Volume, 0.45f); // set even while effects are off
    EXPECT_TRUE(game.SoundsOn("sfxsource").empty());

    game.Prefs().SetInt("SFX", 1);
    sound.BusPop();
    game.Frames(2);
    sound.BusPop(); // the second pop does not cut the first one off
    EXPECT_FLOAT_EQ(sfx.Volume, 1.0f);
    EXPECT_EQ(game.SoundsOn("sfxsource"), (Sounds{"OneShot pop", "OneShot pop"}));
    auto& device =
        static_cast<ls::NullAudioDevice&>(game.world->GetSystem<ls::AudioSystem>()->Device());
    EXPECT_EQ(device.SoundingCount(), 3); // the music and both pops

    // A light's tick while the effects source sounds does nothing, not even to the volume.
    sound.PlayTrafficLightSfx(0.15f);
    EXPECT_FLOAT_EQ(sfx.Volume, 1.0f);
    EXPECT_EQ(game.SoundsOn("sfxsource").size(), 2u);
    game.Seconds(2.0f);
    ASSERT_FALSE(sfx.IsPlaying());
    sound.PlayTrafficLightSfx(0.15f);
    EXPECT_FLOAT_EQ(sfx.Volume, 0.15f);
    EXPECT_EQ(game.SoundsOn("sfxsource").back(), "OneShot traffic_light");
}

// A manager made as a fallback has no sources: its callers (the bus deciding the level right
// after its pop) must go on.
TEST(SoundManager, WithoutItsSourcesItStaysSilentAndNeverAbortsItsCaller) {
    FeedbackWorld game;
    ls::LogCapture log;
    SoundManager& sound = *SoundManager::Instance();
    EXPECT_NO_THROW(sound.BusPop());
    EXPECT_NO_THROW(sound.PlayHorn(0.45f));
    EXPECT_NO_THROW(sound.PlayTrafficLightSfx(0.15f));
    EXPECT_NO_THROW(sound.PlayMusic());
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "is not set"), 1);
    EXPECT_TRUE(game.sounds.empty());
}

TEST(HapticsManager, EveryPopHonoursTheVibrationSwitch) {
    FeedbackWorld game;
    HapticsManager::Initialize();
    ls::Haptics& service = ls::Haptics::Current();
    const int before = service.PopCount();
    HapticsManager& haptics = *HapticsManager::Instance();

    haptics.SmallPop(); // no flag stored yet: off
    EXPECT_EQ(service.PopCount(), before);
    game.Prefs().SetInt("Haptics", 1);
    haptics.SmallPop();
    EXPECT_EQ(service.PopCount(), before + 1);
    game.Prefs().SetInt("Haptics", 0);
    haptics.SmallPop();
    EXPECT_EQ(service.PopCount(), before + 1);
}

} // namespace
