/*
 * Turns a source's settings into voices by asking the World's AudioSystem to start and stop them.
 * The source keeps only the returned handles, one for its own clip and a list for one-shots, and
 * the system prunes and clears them.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_system.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/world.hpp"

namespace ls {

namespace {
// The flag is static, so the warning comes once per process, not once per World.
AudioSystem* SystemOf(const AudioSource& source) {
    AudioSystem* system = source.GetWorld().GetSystem<AudioSystem>();
    static bool warned = false;
    if (!system && !warned) {
        warned = true;
        Log::Warning("audio: the World has no AudioSystem; audio sources stay silent");
    }
    return system;
}
} // namespace

float AudioSource::EffectiveVolume() const {
    return Mute ? 0.0f : std::clamp(Volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    AudioSystem* system = SystemOf(*this);
    if (!system || !Clip) return;
    VoiceHandle voice =
        system->Start(*this, *Clip, EffectiveVolume(), Loop, AudioRecord::Kind::Play);
    // Start has already stopped and cleared the previous clip voice, so when it returns 0 the
    // source is left without one.
    if (voice) m_clipVoice = {voice, 1.0f, Clip};
}

void AudioSource::Stop() {
    if (AudioSystem* system = SystemOf(*this)) system->StopSource(*this, true);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    AudioSystem* system = SystemOf(*this);
    if (!system || !clip) return;
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    VoiceHandle voice =
        system->Start(*this, *clip, EffectiveVolume() * scale, false, AudioRecord::Kind::OneShot);
    // The scale is kept apart from the volume so later changes can be reapplied: Volume 0.5 with
    // scale 0.5 starts at 0.25.
    if (voice) m_oneShots.push_back({voice, scale, clip});
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
    return system && system->IsSounding(*this);
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) Play();
}

// Looks the system up directly, so a World without one causes no warning here, and the stop is not
// recorded.
void AudioSource::OnDisable() {
    if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->StopSource(*this, false);
}

} // namespace ls
