#include "desktop/desktop_audio.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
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
// plays silently on the null device's clock meanwhile. The same thread then hands the clips
// loaded so far to the mixer (one in another format is converted: a long one would take tens of
// milliseconds, a dropped frame on the main thread; the music opens its file). Once it is done
// (seen in Tick, on the main thread) the mixer is taken over, looping voices (the music) start
// again on it, and what starts from then on plays there; short sounds already started end on the
// old clock.
class OpeningAudioDevice final : public AudioDevice {
public:
    explicit OpeningAudioDevice(std::shared_future<void> openAfter) {
        m_opener = std::thread([this, openAfter] {
            if (openAfter.valid()) openAfter.wait();
            m_opened = SdlAudioDevice::Create(m_error);
            if (m_opened) ConvertClips();
            m_done = true;
        });
    }
    ~OpeningAudioDevice() override {
        if (m_opener.joinable()) m_opener.join();
    }

    std::string_view Name() const override { return m_real ? m_real->Name() : "null"; }

    AudioClipHandle LoadClip(std::string_view name, const PcmData& pcm) override {
        return LoadSharedClip(name, std::make_shared<const PcmData>(pcm));
    }
    AudioClipHandle LoadSharedClip(std::string_view name,
                                   const std::shared_ptr<const PcmData>& pcm) override {
        return Add(name, pcm, nullptr);
    }
    AudioClipHandle LoadStreamedClip(std::string_view name,
                                     const std::shared_ptr<const SoundFile>& file) override {
        return Add(name, nullptr, file);
    }

    VoiceHandle StartVoice(AudioClipHandle clip, float volume, bool loop) override {
        if (clip == 0 || clip > m_clips.size()) return 0;
        const Clip& c = *m_clips[clip - 1];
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
        if (!m_real && !m_failed && m_done) {
            m_opener.join();
            if (m_opened && std::any_of(m_clips.begin(), m_clips.end(),
                                        [](const auto& c) { return !c->Converted; })) {
                // Clips loaded after the thread had converted the others: they go the same way.
                m_done = false;
                m_opener = std::thread([this] {
                    ConvertClips();
                    m_done = true;
                });
            } else {
                TakeOpenedDevice();
            }
        }
        m_silent.Tick(unscaledDeltaTime);
        if (m_real) m_real->Tick(unscaledDeltaTime);
        std::erase_if(m_voices, [this](const auto& entry) { return !IsSounding(entry.first); });
    }

private:
    struct Clip {
        std::string Name;
        AudioClipHandle Silent = 0;
        // Guarded by m_mutex until the opener thread has ended.
        std::shared_ptr<const PcmData> Pcm;
        std::shared_ptr<const SoundFile> Stream; // a streamed clip: its file
        // On the mixer: the samples or the file.
        AudioClipHandle LoadOn(AudioDevice& device, const std::shared_ptr<const PcmData>& pcm) {
            return Stream ? device.LoadStreamedClip(Name, Stream)
                          : device.LoadSharedClip(Name, pcm);
        }
        AudioClipHandle Real = 0;
        bool Converted = false;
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

    // A clip of samples or of a file: loaded on the mixer once it is open, else on the silent
    // device, keeping its samples until the mixer takes them.
    AudioClipHandle Add(std::string_view name, std::shared_ptr<const PcmData> pcm,
                        std::shared_ptr<const SoundFile> file) {
        auto clip = std::make_unique<Clip>();
        clip->Name = std::string(name);
        clip->Pcm = std::move(pcm);
        clip->Stream = std::move(file);
        if (m_real) {
            clip->Real = clip->LoadOn(*m_real, clip->Pcm);
            clip->Converted = true;
            clip->Pcm = nullptr;
        } else {
            clip->Silent = clip->LoadOn(m_silent, clip->Pcm);
            if (!clip->Silent) return 0;
            if (m_failed) clip->Pcm = nullptr; // no mixer will take them
        }
        std::lock_guard lock(m_mutex);
        m_clips.push_back(std::move(clip));
        return AudioClipHandle(m_clips.size());
    }

    // On the opener thread: every clip loaded so far, converted for the opened mixer. The
    // main thread goes on adding clips meanwhile; those that come after the last look get a
    // pass of their own on a new thread (see Tick) before the mixer is taken over.
    void ConvertClips() {
        for (size_t next = 0;; ++next) {
            Clip* clip = nullptr;
            std::shared_ptr<const PcmData> pcm;
            {
                std::lock_guard lock(m_mutex);
                if (next >= m_clips.size()) return;
                clip = m_clips[next].get();
                if (clip->Converted) continue;
                pcm = std::move(clip->Pcm);
                clip->Pcm = nullptr;
            }
            const AudioClipHandle real = clip->LoadOn(*m_opened, pcm);
            std::lock_guard lock(m_mutex);
            clip->Real = real;
            clip->Converted = true;
        }
    }

    void TakeOpenedDevice() {
        if (!m_opened) {
            m_failed = true;
            Log::Warning(Str(m_error, "; playing silently"));
            for (auto& c : m_clips)
                c->Pcm = nullptr;
            return;
        }
        m_real = std::move(m_opened);
        for (auto& c : m_clips) {
            if (!c->Converted) c->Real = c->LoadOn(*m_real, c->Pcm);
            c->Converted = true;
            c->Pcm = nullptr;
        }
        for (auto& [handle, v] : m_voices) {
            if (!v.Loop) continue;
            m_silent.StopVoice(v.Inner);
            v.Inner = m_real->StartVoice(m_clips[v.Clip - 1]->Real, v.Volume, true);
            v.OnReal = true;
        }
    }

    NullAudioDevice m_silent;
    std::unique_ptr<AudioDevice> m_real;
    std::vector<std::unique_ptr<Clip>> m_clips; // handle = index + 1; pushed under m_mutex
    std::unordered_map<VoiceHandle, Voice> m_voices;
    VoiceHandle m_nextVoice = 1;
    bool m_failed = false;

    // Written by the opener thread before it sets m_done; read once m_done is seen.
    std::unique_ptr<SdlAudioDevice> m_opened;
    std::string m_error;
    std::mutex m_mutex;
    std::atomic<bool> m_done{false};
    std::thread m_opener;
};

} // namespace

std::unique_ptr<AudioDevice> MakeDesktopAudio(std::shared_future<void> openAfter) {
    return std::make_unique<OpeningAudioDevice>(std::move(openAfter));
}

} // namespace ls::desktop
