// The desktop's vibration and sound fallbacks: a pop rumbles a connected controller (SDL's
// virtual one here) and does nothing without one; no sound card means silent play with one
// warning, and IsPlaying still answers by the clip's length.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/controller_rumble.hpp"
#include "desktop/desktop_audio.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/audio/wav.hpp"
#include "platform/register/install.hpp"
#include "platform/scene/log.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/services_system.hpp"
#include "support/temp_dir.hpp"

namespace ls::desktop {
namespace {

struct RumbleLog {
    int Calls = 0;
    Uint16 Low = 0, High = 0;
};

int OnRumble(void* user, Uint16 low, Uint16 high) {
    auto* log = static_cast<RumbleLog*>(user);
    ++log->Calls;
    log->Low = low;
    log->High = high;
    return 0;
}

// A virtual game controller that reports the rumbles it is asked for.
class VirtualController {
public:
    explicit VirtualController(RumbleLog& log) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = &log;
        desc.Rumble = OnRumble;
        m_index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualController() {
        if (m_index >= 0) SDL_JoystickDetachVirtual(m_index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool Attached() const { return m_index >= 0; }
    void Detach() {
        SDL_JoystickDetachVirtual(m_index);
        m_index = -1;
    }

private:
    int m_index = -1;
};

TEST(ControllerRumble, PopRumblesAConnectedControllerAndNothingWithout) {
    ControllerRumble rumble;
    EXPECT_FALSE(rumble.HasController());
    EXPECT_FALSE(rumble.Rumble(0.6f, 0.05f));

    RumbleLog log;
    VirtualController pad(log);
    if (!pad.Attached()) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();

    // The game's pop through the world's Haptics, as the window wires it.
    World world;
    InstallPlatformSystems(world);
    ConnectDesktopHaptics(world);
    Haptics& haptics = world.GetSystem<ServicesSystem>()->GetHaptics();
    haptics.Initialize();
    haptics.Pop();
    ASSERT_EQ(log.Calls, 1);
    EXPECT_NEAR(log.Low, Haptics::PopStrength * 0xFFFF, 2);
    EXPECT_EQ(log.High, log.Low);

    // Hooked up where SDL must not start (the game's own thread, as the window does): pops
    // rumble nothing until the rumble is started, then they do.
    World early;
    InstallPlatformSystems(early);
    const auto deferred = ConnectDesktopHaptics(early, false);
    ASSERT_TRUE(deferred);
    Haptics& earlyHaptics = early.GetSystem<ServicesSystem>()->GetHaptics();
    earlyHaptics.Initialize();
    earlyHaptics.Pop();
    EXPECT_FALSE(deferred->HasController());
    EXPECT_EQ(log.Calls, 1);
    deferred->Start();
    EXPECT_TRUE(deferred->Rumble(0.3f, 0.05f));
    EXPECT_EQ(log.Calls, 2);
    EXPECT_NEAR(log.Low, 0.3f * 0xFFFF, 2);

    // Unplugged during play: the next pop finds nothing and does no harm.
    EXPECT_TRUE(rumble.Rumble(2.0f, 0.05f)); // strength is clamped to full
    EXPECT_EQ(log.High, 0xFFFF);
    pad.Detach();
    EXPECT_FALSE(rumble.Rumble(0.6f, 0.05f));
    haptics.Pop();
    EXPECT_EQ(haptics.PopCount(), 2);
}

TEST(DesktopAudio, WithoutASoundCardPlaysSilentlyWithOneWarning) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    auto device = MakeDesktopAudio();
    // The sound card opens on a thread of its own; the device tells how that went in a Tick.
    for (int i = 0; i < 1000 && log.Count(LogLevel::Warning) == 0; ++i) {
        EXPECT_EQ(device->Name(), "null"); // silent meanwhile
        device->Tick(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Name(), "null");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// With a sound card (SDL's dummy one), what starts while it opens still plays once it has: the
// music (a loop, streamed from its file) moves over; a short sound started before ends on the
// silent clock. It does not
// start opening before it is let (the window is opening meanwhile), and clips loaded before and
// after the opening began all reach the mixer.
TEST(DesktopAudio, OpensOnItsOwnThreadAndTheMusicCarriesOn) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::promise<void> letOpen;
    auto device = MakeDesktopAudio(letOpen.get_future().share());
    PcmData pcm;
    pcm.SampleRate = 22050;
    pcm.Channels = 1;
    pcm.Samples.assign(2205, 1000); // 0.1 s
    const AudioClipHandle clip = device->LoadClip("tone", pcm);
    ASSERT_NE(clip, 0u);
    lstest::TempDir dir;
    const auto tune = std::make_shared<SoundFile>();
    tune->Path = dir.Path() / "tune.wav";
    const std::vector<uint8_t> wav = EncodeWav(pcm);
    std::ofstream(tune->Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    std::string error;
    ASSERT_TRUE(ReadWavLayout(tune->Path, tune->Layout, error)) << error;
    const VoiceHandle music =
        device->StartVoice(device->LoadStreamedClip("tune", tune), 0.5f, true);
    const VoiceHandle blip = device->StartVoice(clip, 1.0f, false);
    for (int i = 0; i < 20; ++i) {
        device->Tick(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(device->Name(), "null"); // held back
    letOpen.set_value();
    PcmData longer = pcm;
    longer.Samples.assign(22050, 1000); // 1 s, loaded while the mixer opens
    const AudioClipHandle late = device->LoadClip("late", longer);
    ASSERT_NE(late, 0u);
    for (int i = 0; i < 1000 && device->Name() == "null"; ++i) {
        device->Tick(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (device->Name() == "null") GTEST_SKIP() << "SDL's dummy sound driver did not open";

    EXPECT_TRUE(device->IsSounding(music));
    EXPECT_TRUE(device->IsSounding(blip)); // its 0.1 s have not passed on the old clock
    device->Tick(0.2);
    EXPECT_FALSE(device->IsSounding(blip));
    EXPECT_TRUE(device->IsSounding(music));
    const VoiceHandle after = device->StartVoice(clip, 1.0f, true);
    EXPECT_TRUE(device->IsSounding(after));
    EXPECT_NE(after, music);
    const VoiceHandle lateVoice = device->StartVoice(late, 1.0f, false);
    EXPECT_TRUE(device->IsSounding(lateVoice));
    device->StopVoice(music);
    EXPECT_FALSE(device->IsSounding(music));
}

} // namespace
} // namespace ls::desktop
