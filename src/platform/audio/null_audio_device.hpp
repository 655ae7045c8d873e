#pragma once
// NullAudioDevice: sounds nothing, but keeps time. Its clock moves only by Tick, so a voice of a
// 0.4 s clip reports sounding through 0.4 s of ticks, exactly and the same on every run.

#include <string>
#include <vector>

#include "platform/audio/audio_device.hpp"

namespace ls {

class NullAudioDevice final : public AudioDevice {
public:
    std::string_view Name() const override { return "null"; }
    AudioClipHandle LoadClip(std::string_view name, const PcmData& pcm) override;
    // Only the length: nothing is read.
    AudioClipHandle LoadStreamedClip(std::string_view name,
                                     const std::shared_ptr<const SoundFile>& file) override;
    VoiceHandle StartVoice(AudioClipHandle clip, float volume, bool loop) override;
    void StopVoice(VoiceHandle voice) override;
    void SetVoiceVolume(VoiceHandle voice, float volume) override;
    bool IsSounding(VoiceHandle voice) const override;
    void Tick(double unscaledDeltaTime) override;

    // For tests: the virtual clock, the voices still sounding, a voice's volume (-1 if silent).
    double Now() const { return m_now; }
    int SoundingCount() const;
    float VoiceVolume(VoiceHandle voice) const;

private:
    struct Clip {
        std::string Name;
        double Duration;
    };
    struct Voice {
        VoiceHandle Handle;
        double EndsAt; // infinity when looping
        float Volume;
    };
    const Voice* FindVoice(VoiceHandle voice) const;

    std::vector<Clip> m_clips; // handle = index + 1
    std::vector<Voice> m_voices;
    VoiceHandle m_nextVoice = 1;
    double m_now = 0;
};

} // namespace ls
