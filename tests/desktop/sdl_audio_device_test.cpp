// Needs an audio device; under CI SDL_AUDIODRIVER=dummy plays in real time without a card.

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "desktop/sdl_audio_device.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/wav.hpp"
#include "platform/register/install.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/scene.hpp"
#include "support/temp_dir.hpp"

namespace ls::desktop {
namespace {

PcmData Tone(double seconds, int rate = 22050, int channels = 1) {
    PcmData pcm;
    pcm.SampleRate = rate;
    pcm.Channels = channels;
    const auto frames = size_t(seconds * pcm.SampleRate);
    for (size_t i = 0; i < frames * size_t(channels); ++i)
        pcm.Samples.push_back(int16_t(8000 * std::sin(double(i) * 0.1)));
    return pcm;
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = SdlAudioDevice::Create(error, 4);
        if (!device) GTEST_SKIP() << error;
    }
    std::unique_ptr<SdlAudioDevice> device;
};

bool SoundingWithin(const SdlAudioDevice& d, VoiceHandle v, bool expected, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (d.IsSounding(v) == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return d.IsSounding(v) == expected;
}

TEST_F(SdlAudioDeviceTest, VoicesSoundUntilTheyEndOrStop) {
    const AudioClipHandle shortClip = device->LoadClip("tick", Tone(0.05));
    ASSERT_NE(shortClip, 0u);
    const VoiceHandle once = device->StartVoice(shortClip, 0.5f, false);
    const VoiceHandle looping = device->StartVoice(shortClip, 0.5f, true);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looping, once);
    EXPECT_TRUE(device->IsSounding(once));
    EXPECT_TRUE(SoundingWithin(*device, once, false, 2.0)); // a 50 ms clip ends
    device->Tick(0.016);
    EXPECT_TRUE(device->IsSounding(looping));
    device->SetVoiceVolume(looping, 0.1f);
    device->StopVoice(looping);
    EXPECT_FALSE(device->IsSounding(looping));
    device->StopVoice(looping); // twice is harmless
    // A new voice may take an ended voice's channel; the old handle still reads as ended.
    const VoiceHandle next = device->StartVoice(shortClip, 1, true);
    EXPECT_NE(next, once);
    EXPECT_FALSE(device->IsSounding(once));
    EXPECT_TRUE(device->IsSounding(next));
}

// A clip in the mixer's own format plays from the samples it is given, others are converted:
// either way it sounds for as long as it lasts (a clip cut short or played at the wrong rate
// would end early), then ends.
TEST_F(SdlAudioDeviceTest, ClipsOfEveryFormatSoundForTheirWholeLength) {
    const struct {
        int Rate, Channels;
    } formats[] = {{SdlAudioDevice::MixRate, 1}, {44100, 2}, {11025, 1}};
    for (const auto& f : formats) {
        SCOPED_TRACE(testing::Message() << f.Rate << " Hz, " << f.Channels << " channels");
        const auto pcm = std::make_shared<const PcmData>(Tone(0.8, f.Rate, f.Channels));
        const AudioClipHandle clip = device->LoadSharedClip("tone", pcm);
        ASSERT_NE(clip, 0u);
        if (f.Rate == SdlAudioDevice::MixRate && f.Channels == 1) {
            EXPECT_EQ(pcm.use_count(), 2) << "it plays from these samples, not from a copy";
        }
        const auto started = std::chrono::steady_clock::now();
        const VoiceHandle voice = device->StartVoice(clip, 0.2f, false);
        ASSERT_NE(voice, 0u);
        std::this_thread::sleep_until(started + std::chrono::milliseconds(500));
        EXPECT_TRUE(device->IsSounding(voice));
        EXPECT_TRUE(SoundingWithin(*device, voice, false, 3.0));
    }
}

// A streamed clip is read from its file as it plays: for its whole length, or on and on when it
// loops, beside the other sounds; a second one takes over from the first.
TEST_F(SdlAudioDeviceTest, AStreamedClipPlaysFromItsFile) {
    lstest::TempDir dir;
    const auto file = std::make_shared<SoundFile>();
    file->Path = dir.Path() / "tune.wav";
    const std::vector<uint8_t> wav = EncodeWav(Tone(0.8));
    std::ofstream(file->Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    std::string error;
    ASSERT_TRUE(ReadWavLayout(file->Path, file->Layout, error)) << error;
    const AudioClipHandle tune = device->LoadStreamedClip("tune", file);
    ASSERT_NE(tune, 0u);

    auto started = std::chrono::steady_clock::now();
    const VoiceHandle once = device->StartVoice(tune, 0.2f, false);
    ASSERT_NE(once, 0u);
    std::this_thread::sleep_until(started + std::chrono::milliseconds(500));
    EXPECT_TRUE(device->IsSounding(once));
    EXPECT_TRUE(SoundingWithin(*device, once, false, 3.0));

    started = std::chrono::steady_clock::now();
    const VoiceHandle looping = device->StartVoice(tune, 0.2f, true);
    const VoiceHandle effect = device->StartVoice(device->LoadClip("tick", Tone(0.05)), 1, false);
    EXPECT_NE(effect, 0u);
    std::this_thread::sleep_until(started + std::chrono::milliseconds(1200));
    device->Tick(0.016);
    EXPECT_TRUE(device->IsSounding(looping)) << "past its length, still looping";
    EXPECT_FALSE(device->IsSounding(effect));
    device->SetVoiceVolume(looping, 0.1f);
    const VoiceHandle again = device->StartVoice(tune, 0.2f, true);
    EXPECT_FALSE(device->IsSounding(looping));
    EXPECT_TRUE(device->IsSounding(again));
    device->StopVoice(looping); // ended already: leaves the new one alone
    EXPECT_TRUE(device->IsSounding(again));
    device->StopVoice(again);
    EXPECT_FALSE(device->IsSounding(again));

    LogCapture log;
    file->Path = dir.Path() / "gone.wav";
    EXPECT_EQ(device->LoadStreamedClip("gone", file), 0u);
    EXPECT_TRUE(log.Contains("gone"));
}

TEST_F(SdlAudioDeviceTest, RefusesWhatItCannotPlay) {
    LogCapture log;
    EXPECT_EQ(device->LoadClip("empty", PcmData{}), 0u);
    EXPECT_TRUE(log.Contains("empty"));
    EXPECT_EQ(device->StartVoice(0, 1, false), 0u);
    EXPECT_EQ(device->StartVoice(99, 1, false), 0u);
    EXPECT_FALSE(device->IsSounding(0));
    EXPECT_FALSE(device->IsSounding(12345));
    // Four channels: a fifth looping voice finds none free.
    const AudioClipHandle clip = device->LoadClip("hum", Tone(0.2));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(device->StartVoice(clip, 1, true), 0u);
    EXPECT_EQ(device->StartVoice(clip, 1, true), 0u);
    EXPECT_EQ(device->Name(), "sdl_mixer");
}

// The game's use through AudioSource: the music loops its track, effects layer on the effects
// source, and IsPlaying is what the mixer says.
TEST(SdlAudioSource, MusicLoopsAndEffectsPlayOnceOnTopOfEachOther) {
    std::string error;
    auto device = SdlAudioDevice::Create(error);
    if (!device) GTEST_SKIP() << error;
    World world;
    PlatformSetup setup;
    setup.Audio = std::move(device);
    InstallPlatformSystems(world, std::move(setup));
    auto makeClip = [&](const char* name, double seconds) {
        auto clip = std::make_unique<AudioClip>();
        clip->SetName(name);
        clip->SetPcm(Tone(seconds));
        return Ref<AudioClip>(static_cast<AudioClip*>(&world.Assets().Add(std::move(clip))));
    };
    auto& music = world.CreateGameObject("music").AddComponent<AudioSource>();
    music.PlayOnAwake = false;
    music.Loop = true;
    music.Clip = makeClip("track", 0.06);
    auto& effects = world.CreateGameObject("effects").AddComponent<AudioSource>();
    const Ref<AudioClip> pop = makeClip("pop", 0.08);

    music.Play();
    effects.PlayOneShot(pop);
    world.Step(0.02f);
    effects.PlayOneShot(pop, 0.5f);
    world.Step(0.02f);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(effects.IsPlaying());

    // Well past both lengths in real time: the track goes round, the pops have ended.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        world.Step(0.01f);
    }
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(effects.IsPlaying());
    music.Stop();
    world.Step(0.01f);
    EXPECT_FALSE(music.IsPlaying());
}

} // namespace
} // namespace ls::desktop
