#pragma once
// AudioSource: plays clips on its object. Its own clip (Play/Stop, may loop) and any number of
// one-shots (PlayOneShot, on top of what already plays, each to its end) share the source's
// Volume and Mute, which apply at once to what is sounding.

#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class AudioSource : public Component {
    LS_OBJECT(AudioSource, Component, "AudioSource")
public:
    Ref<AudioClip> Clip;
    float Volume = 1;        // 0..1, applied to every voice of the source while it sounds
    bool Loop = false;       // read by Play
    bool PlayOnAwake = true; // Play when the source becomes enabled
    bool Mute = false;       // sounds at volume 0, still "playing"
    static void Reflect(FieldTable<AudioSource>& t) {
        t.Field("Clip", &AudioSource::Clip)
            .Field("Volume", &AudioSource::Volume)
            .Field("Loop", &AudioSource::Loop)
            .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
            .Field("Mute", &AudioSource::Mute);
    }

    // Plays Clip from its start (restarting it when it already plays); no clip, nothing.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `clip` once at Volume x volumeScale, leaving whatever already plays; empty, nothing.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);
    // True while the clip or any one-shot still sounds (a looping clip: until Stop).
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override; // a disabled or destroyed source falls silent

private:
    friend class AudioSystem;
    struct Voice {
        VoiceHandle Handle = 0;
        float Scale = 1; // volumeScale of a one-shot
        Ref<AudioClip> Clip;
    };
    float EffectiveVolume() const;
    Voice m_clipVoice;
    std::vector<Voice> m_oneShots;
    uint64_t m_deviceSerial = 0; // the device the voices belong to
    float m_appliedVolume = -1;  // the volume last given to the voices
};

} // namespace ls
