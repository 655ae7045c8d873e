#pragma once
// AudioDevice: what a sound backend implements (the null device here, SDL_mixer on the desktop).
// The AudioSystem is its only caller; every call is on the main thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/wav.hpp"

namespace ls {

using AudioClipHandle = uint32_t; // 0: none
using VoiceHandle = uint32_t;     // 0: none; never reused within a device's life

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string_view Name() const = 0; // for logs: "null", "sdl_mixer"

    // Takes a copy of a clip's samples; the handle stays valid for the device's life. 0 when
    // the device cannot hold it (it logs why).
    virtual AudioClipHandle LoadClip(std::string_view name, const PcmData& pcm) = 0;
    // The same from samples that stay as they are: a device that keeps samples to play may keep
    // these rather than a copy. Never null.
    virtual AudioClipHandle LoadSharedClip(std::string_view name,
                                           const std::shared_ptr<const PcmData>& pcm) {
        return LoadClip(name, *pcm);
    }
    // A sound played from its file as it sounds (the music), not held decoded. The default
    // decodes it whole and loads that; 0 when the file cannot be read (it logs why).
    virtual AudioClipHandle LoadStreamedClip(std::string_view name,
                                             const std::shared_ptr<const SoundFile>& file);
    // Starts a voice at `volume` (0..1); a looping voice sounds until stopped. 0 when none
    // could start (unknown clip, no free channel).
    virtual VoiceHandle StartVoice(AudioClipHandle clip, float volume, bool loop) = 0;
    // Unknown, ended and stopped voices are ignored.
    virtual void StopVoice(VoiceHandle voice) = 0;
    virtual void SetVoiceVolume(VoiceHandle voice, float volume) = 0;
    // True while the voice sounds: false once it ended, was stopped, or is unknown.
    virtual bool IsSounding(VoiceHandle voice) const = 0;
    // Once a frame with the World's unscaled frame time (a real device may ignore it).
    virtual void Tick(double unscaledDeltaTime) = 0;
};

} // namespace ls
