#pragma once
// The desktop's sound: an AudioDevice on SDL_mixer. The mixer runs at 16-bit mono 22.05 kHz,
// the format of the game's sounds, which play from a copy of their samples; a clip in another
// format is converted to the mixer's once when loaded. Each voice plays on a mixer channel, and a
// voice handle is never reused, so a sound that ended never reads as sounding because another
// took its channel. A streamed clip (the music) plays as the mixer's music, read from its file a
// piece at a time: one at a time, so starting another ends the one that sounded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.hpp"

struct Mix_Chunk;
struct _Mix_Music;

namespace ls::desktop {

class SdlAudioDevice final : public AudioDevice {
public:
    // Null with `error` set when no audio device opens (no sound card: use the null device, or
    // SDL_AUDIODRIVER=dummy). `channels` is how many sounds may play at once.
    static std::unique_ptr<SdlAudioDevice> Create(std::string& error, int channels = 32);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    static constexpr int MixRate = 22050; // samples a second, mono

    std::string_view Name() const override { return "sdl_mixer"; }
    AudioClipHandle LoadClip(std::string_view name, const PcmData& pcm) override;
    AudioClipHandle LoadSharedClip(std::string_view name,
                                   const std::shared_ptr<const PcmData>& pcm) override;
    AudioClipHandle LoadStreamedClip(std::string_view name,
                                     const std::shared_ptr<const SoundFile>& file) override;
    VoiceHandle StartVoice(AudioClipHandle clip, float volume, bool loop) override;
    void StopVoice(VoiceHandle voice) override;
    void SetVoiceVolume(VoiceHandle voice, float volume) override;
    bool IsSounding(VoiceHandle voice) const override;
    void Tick(double unscaledDeltaTime) override;

private:
    SdlAudioDevice() = default;
    int ChannelOf(VoiceHandle voice) const; // -1 when it no longer sounds

    std::vector<Mix_Chunk*> m_clips;                       // handle = index + 1
    std::vector<_Mix_Music*> m_music;                      // the same, for streamed clips
    std::vector<std::shared_ptr<const PcmData>> m_samples; // what clips in the mixer's format play
    std::vector<VoiceHandle> m_channelVoice; // the voice each mixer channel plays, 0 for none
    VoiceHandle m_musicVoice = 0;            // the voice the music plays, 0 for none
    VoiceHandle m_nextVoice = 1;
};

} // namespace ls::desktop
