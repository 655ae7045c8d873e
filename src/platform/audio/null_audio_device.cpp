/*
 * Models playback as bookkeeping on a virtual clock. Loading stores a clip's name and length,
 * starting a voice turns that length into an end time, and Tick moves the clock and drops voices
 * that have reached theirs. The queries apply the same end test as Tick, so both agree on when a
 * voice is over.
 */
#include "platform/audio/null_audio_device.hpp"

#include <algorithm>
#include <limits>

#include "platform/audio/wav.hpp"

namespace ls {

namespace {
// Float frame times summed in double land a hair either side of an exact end time.
constexpr double Epsilon = 1e-9;
} // namespace

AudioClipHandle NullAudioDevice::LoadClip(std::string_view name, const PcmData& pcm) {
    m_clips.push_back({std::string(name), pcm.Duration()});
    return AudioClipHandle(m_clips.size());
}

AudioClipHandle NullAudioDevice::LoadStreamedClip(std::string_view name,
                                                  const std::shared_ptr<const SoundFile>& file) {
    m_clips.push_back({std::string(name), file->Layout.Duration()});
    return AudioClipHandle(m_clips.size());
}

VoiceHandle NullAudioDevice::StartVoice(AudioClipHandle clip, float volume, bool loop) {
    // Handle 0 means no clip, and also no voice when returned from here.
    if (clip == 0 || clip > m_clips.size()) return 0;
    const double duration = m_clips[clip - 1].Duration;
    if (duration <= 0) return 0; // an empty clip never sounds
    const double endsAt = loop ? std::numeric_limits<double>::infinity() : m_now + duration;
    m_voices.push_back({m_nextVoice, endsAt, volume});
    // Handles count upwards, so the handle of a voice that has ended does not match a later one.
    return m_nextVoice++;
}

void NullAudioDevice::StopVoice(VoiceHandle voice) {
    std::erase_if(m_voices, [&](const Voice& v) { return v.Handle == voice; });
}

void NullAudioDevice::SetVoiceVolume(VoiceHandle voice, float volume) {
    for (Voice& v : m_voices)
        if (v.Handle == voice) v.Volume = volume;
}

// The pointer leads into m_voices, so use it before any call that starts, stops or ticks voices.
const NullAudioDevice::Voice* NullAudioDevice::FindVoice(VoiceHandle voice) const {
    for (const Voice& v : m_voices)
        if (v.Handle == voice && m_now < v.EndsAt - Epsilon) return &v;
    return nullptr;
}

bool NullAudioDevice::IsSounding(VoiceHandle voice) const {
    return FindVoice(voice) != nullptr;
}

void NullAudioDevice::Tick(double unscaledDeltaTime) {
    // A negative delta counts as zero, so the clock never runs backwards.
    m_now += std::max(0.0, unscaledDeltaTime);
    // A looping voice ends at infinity, so this never removes it; only StopVoice does.
    std::erase_if(m_voices, [&](const Voice& v) { return m_now >= v.EndsAt - Epsilon; });
}

int NullAudioDevice::SoundingCount() const {
    return int(std::count_if(m_voices.begin(), m_voices.end(),
                             [&](const Voice& v) { return m_now < v.EndsAt - Epsilon; }));
}

float NullAudioDevice::VoiceVolume(VoiceHandle voice) const {
    const Voice* v = FindVoice(voice);
    return v ? v->Volume : -1.0f;
}

} // namespace ls
