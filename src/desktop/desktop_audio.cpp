#include "desktop/desktop_audio.hpp"

#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "desktop/sdl_audio_device.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/audio/wav.hpp"
#include "platform/scene/log.hpp"

namespace ls::desktop {

namespace {

// Opening the sound card takes a tenth of a second and more (longer still with none): too long
// to wait for before the first frame. This device opens SDL_mixer on a thread of its own and
// plays silently on the null device's clock meanwhile. Once the mixer is open (seen in Tick, on
// the main thread) every clip is handed over, looping voices (the music) start again on it,
// and what starts from then on plays there; short sounds already started end on the old clock.
class OpeningAudioDevice final : public AudioDevice {
public:
    OpeningAudioDevice() {
        m_opener = std::thread([this] {
            m_opened = SdlAudioDevice::Create(m_error);
            m_done = true;
        });
    }
    ~OpeningAudioDevice() override {
        if (m_opener.joinable()) m_opener.join();
    }

    std::string_view Name() const override { return m_real ? m_real->Name() : "null"; }

    AudioClipHandle LoadClip(std::string_view name, const PcmData& pcm) override {
        Clip clip;
        clip.Name = std::string(name);
        if (m_real) {
            clip.Real = m_real->LoadClip(name, pcm);
        } else {
            clip.Silent = m_silent.LoadClip(name, pcm);
            if (!clip.Silent) return 0;
            if (!m_failed) clip.Pcm = pcm; // kept until the mixer takes it
        }
        m_clips.push_back(std::move(clip));
        return AudioClipHandle(m_clips.size());
    }

    VoiceHandle StartVoice(AudioClipHandle clip, float volume, bool loop) override {
        if (clip == 0 || clip > m_clips.size()) return 0;
        const Clip& c = m_clips[clip - 1];
        Voice v{clip, volume, loop, m_real != nullptr, 0};
        v.Inner = m_real ? m_real->StartVoice(c.Real, volume, loop)
                         : m_silent.StartVoice(c.Silent, volume, loop);
        if (!v.Inner) return 0;
        const VoiceHandle handle = m_nextVoice++;
        m_voices.emplace(handle, v);
        return handle;
    }
    void StopVoice(VoiceHandle voice) override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end()) return;
        DeviceOf(it->second).StopVoice(it->second.Inner);
        m_voices.erase(it);
    }
    void SetVoiceVolume(VoiceHandle voice, float volume) override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end()) return;
        it->second.Volume = volume;
        DeviceOf(it->second).SetVoiceVolume(it->second.Inner, volume);
    }
    bool IsSounding(VoiceHandle voice) const override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end()) return false;
        const Voice& v = it->second;
        return v.OnReal ? m_real->IsSounding(v.Inner) : m_silent.IsSounding(v.Inner);
    }

    void Tick(double unscaledDeltaTime) override {
        if (!m_real && !m_failed && m_done) TakeOpenedDevice();
        m_silent.Tick(unscaledDeltaTime);
        if (m_real) m_real->Tick(unscaledDeltaTime);
        std::erase_if(m_voices, [this](const auto& entry) { return !IsSounding(entry.first); });
    }

private:
    struct Clip {
        std::string Name;
        PcmData Pcm;
        AudioClipHandle Silent = 0;
        AudioClipHandle Real = 0;
    };
    struct Voice {
        AudioClipHandle Clip;
        float Volume;
        bool Loop;
        bool OnReal;
        VoiceHandle Inner;
    };
    AudioDevice& DeviceOf(const Voice& v) {
        return v.OnReal ? static_cast<AudioDevice&>(*m_real) : m_silent;
    }

    void TakeOpenedDevice() {
        m_opener.join();
        if (!m_opened) {
            m_failed = true;
            Log::Warning(Str(m_error, "; playing silently"));
            for (Clip& c : m_clips)
                c.Pcm = {};
            return;
        }
        m_real = std::move(m_opened);
        for (Clip& c : m_clips) {
            c.Real = m_real->LoadClip(c.Name, c.Pcm);
            c.Pcm = {};
        }
        for (auto& [handle, v] : m_voices) {
            if (!v.Loop) continue;
            m_silent.StopVoice(v.Inner);
            v.Inner = m_real->StartVoice(m_clips[v.Clip - 1].Real, v.Volume, true);
            v.OnReal = true;
        }
    }

    NullAudioDevice m_silent;
    std::unique_ptr<AudioDevice> m_real;
    std::vector<Clip> m_clips; // handle = index + 1
    std::unordered_map<VoiceHandle, Voice> m_voices;
    VoiceHandle m_nextVoice = 1;
    bool m_failed = false;

    // Written by the opener thread before it sets m_done; read once m_done is seen.
    std::unique_ptr<SdlAudioDevice> m_opened;
    std::string m_error;
    std::atomic<bool> m_done{false};
    std::thread m_opener;
};

} // namespace

std::unique_ptr<AudioDevice> MakeDesktopAudio() {
    return std::make_unique<OpeningAudioDevice>();
}

} // namespace ls::desktop
