#pragma once
// The browser's sound: an AudioDevice on OpenAL (Web Audio underneath). Clips become OpenAL
// buffers once; each voice plays on a source, and a voice handle is never reused, so a sound
// that ended never reads as sounding because another took its source. Browsers keep audio
// suspended until the first touch; OpenAL resumes it then, and voices started before sound
// from that moment.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.hpp"

namespace ls::web {

class OpenAlAudioDevice final : public AudioDevice {
public:
    // Null with `error` set when no OpenAL context can be had (no Web Audio in the browser).
    static std::unique_ptr<OpenAlAudioDevice> Create(std::string& error, int maxVoices = 32);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    std::string_view Name() const override { return "openal"; }
    AudioClipHandle LoadClip(std::string_view name, const PcmData& pcm) override;
    VoiceHandle StartVoice(AudioClipHandle clip, float volume, bool loop) override;
    void StopVoice(VoiceHandle voice) override;
    void SetVoiceVolume(VoiceHandle voice, float volume) override;
    bool IsSounding(VoiceHandle voice) const override;
    void Tick(double unscaledDeltaTime) override {}

private:
    OpenAlAudioDevice() = default;
    struct Voice {
        VoiceHandle Handle = 0; // 0: the source is free
        unsigned Source = 0;
    };
    const Voice* Find(VoiceHandle voice) const;
    bool Playing(unsigned source) const;

    void* m_device = nullptr;  // ALCdevice
    void* m_context = nullptr; // ALCcontext
    int m_maxVoices = 32;
    std::vector<unsigned> m_buffers; // handle = index + 1
    std::vector<Voice> m_voices;
    VoiceHandle m_nextVoice = 1;
};

} // namespace ls::web
