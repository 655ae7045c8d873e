/*
 * Connects audio sources to one device: it loads clips on first use, starts and stops voices, and
 * keeps a list of sources to look after. Start tracks the source, and OnAdvance then refreshes it
 * each frame until its voices have ended. A device serial shared between system and source tells
 * whether stored voice handles still mean anything, so replacing the device needs no visit to the
 * sources.
 */
#include "platform/audio/audio_system.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/scene/game_object.hpp"

namespace ls {

namespace {
// Every device an AudioSystem takes gets a serial of its own, so a source can tell whether its
// voice handles belong to the device that is there now.
uint64_t NextDeviceSerial() {
    // Starts at 1 because a source that has never played holds serial 0, which must match no
    // device.
    static uint64_t next = 1;
    return next++;
}
// Packs the handle into one number, index in the high half: index 3 with generation 2 gives
// 0x300000002.
uint64_t Key(const Object& o) {
    return (uint64_t(o.Handle().index) << 32) | o.Handle().generation;
}
} // namespace

const char* ToString(AudioRecord::Kind kind) {
    switch (kind) {
    case AudioRecord::Kind::Play:
        return "Play";
    case AudioRecord::Kind::OneShot:
        return "OneShot";
    case AudioRecord::Kind::Stop:
        return "Stop";
    }
    return "?";
}

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioDevice>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) {
    SetDevice(std::move(device));
}

AudioSystem::~AudioSystem() = default;

// Clip handles belong to the old device, so the cache goes with it. Sources keep their old voices
// until the serial mismatch makes Track or StopSource drop them. A null device becomes the silent
// one, so m_device is never null.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    m_device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    m_deviceSerial = NextDeviceSerial();
    m_clips.clear();
    m_sounding.clear();
}

void AudioSystem::SetRecorder(std::function<void(const AudioRecord&)> recorder) {
    m_recorder = std::move(recorder);
}

AudioClipHandle AudioSystem::DeviceClip(AudioClip& clip) {
    if (!clip.IsLoaded()) return 0;
    auto it = m_clips.find(Key(clip));
    // A clip whose samples changed has a newer version, so it is loaded again and its entry
    // replaced.
    if (it != m_clips.end() && it->second.PcmVersion == clip.PcmVersion()) return it->second.Handle;
    AudioClipHandle handle = clip.Stream()
                                 ? m_device->LoadStreamedClip(clip.GetName(), clip.Stream())
                                 : m_device->LoadSharedClip(clip.GetName(), clip.SharedPcm());
    // A failed load is not remembered, so the next Start tries again.
    if (handle) m_clips[Key(clip)] = {clip.PcmVersion(), handle};
    return handle;
}

VoiceHandle AudioSystem::Start(AudioSource& source, AudioClip& clip, float volume, bool loop,
                               AudioRecord::Kind kind) {
    // Must come first: it discards handles from an earlier device, which would otherwise reach
    // StopVoice on the current one.
    Track(source);
    if (kind == AudioRecord::Kind::Play && source.m_clipVoice.Handle) {
        m_device->StopVoice(source.m_clipVoice.Handle); // Play restarts the clip
        source.m_clipVoice = {};
    }
    Refresh(source); // what already sounds takes the source's current volume too
    AudioClipHandle deviceClip = DeviceClip(clip);
    VoiceHandle voice = deviceClip ? m_device->StartVoice(deviceClip, volume, loop) : 0;
    if (!voice) return 0;
    if (m_recorder)
        m_recorder({kind, std::string(clip.GetName()),
                    std::string(source.GetGameObject().GetName()), volume, loop});
    return voice;
}

void AudioSystem::StopSource(AudioSource& source, bool record) {
    if (source.m_deviceSerial == m_deviceSerial) {
        // Asked before the voices are stopped, since afterwards the answer would be false and no
        // Stop would be recorded.
        const bool sounding = IsSounding(source);
        std::string clipName;
        if (source.m_clipVoice.Clip) clipName = source.m_clipVoice.Clip->GetName();
        if (source.m_clipVoice.Handle) m_device->StopVoice(source.m_clipVoice.Handle);
        for (const auto& v : source.m_oneShots)
            m_device->StopVoice(v.Handle);
        if (record && sounding && m_recorder)
            m_recorder({AudioRecord::Kind::Stop, clipName,
                        std::string(source.GetGameObject().GetName()), 0.0f, false});
    }
    source.m_clipVoice = {};
    source.m_oneShots.clear();
}

bool AudioSystem::IsSounding(const AudioSource& source) const {
    if (source.m_deviceSerial != m_deviceSerial) return false;
    if (source.m_clipVoice.Handle && m_device->IsSounding(source.m_clipVoice.Handle)) return true;
    for (const auto& v : source.m_oneShots)
        if (m_device->IsSounding(v.Handle)) return true;
    return false;
}

void AudioSystem::Track(AudioSource& source) {
    if (source.m_deviceSerial != m_deviceSerial) {
        // Voices of an earlier device are gone with it.
        source.m_deviceSerial = m_deviceSerial;
        source.m_clipVoice = {};
        source.m_oneShots.clear();
        // Lies outside the 0..1 range of real volumes, so the next Refresh is sure to apply one.
        source.m_appliedVolume = -1;
    }
    // Keeps each source in the list once, however many sounds it starts.
    for (const auto& s : m_sounding)
        if (s.Get() == &source) return;
    m_sounding.push_back(Ref<AudioSource>(&source));
}

void AudioSystem::Refresh(AudioSource& source) {
    if (source.m_clipVoice.Handle && !m_device->IsSounding(source.m_clipVoice.Handle))
        source.m_clipVoice = {};
    std::erase_if(source.m_oneShots,
                  [&](const AudioSource::Voice& v) { return !m_device->IsSounding(v.Handle); });
    // Volumes reach the device only on a change. Going from Volume 1 to 0.8 sets the clip voice to
    // 0.8 and a one-shot of scale 0.5 to 0.4; muting sets both to 0.
    const float volume = source.EffectiveVolume();
    if (volume == source.m_appliedVolume) return;
    source.m_appliedVolume = volume;
    if (source.m_clipVoice.Handle) m_device->SetVoiceVolume(source.m_clipVoice.Handle, volume);
    for (const auto& v : source.m_oneShots)
        m_device->SetVoiceVolume(v.Handle, volume * v.Scale);
}

void AudioSystem::OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) {
    // Ticking first lets voices that end in this step be dropped in the same frame.
    m_device->Tick(unscaledDeltaTime);
    for (auto& ref : m_sounding) {
        AudioSource* source = ref.Get();
        if (!source || source->m_deviceSerial != m_deviceSerial) continue;
        Refresh(*source);
        // Only the reference is emptied here; the entry is erased after the loop, so the vector
        // does not change while it is walked.
        if (!source->m_clipVoice.Handle && source->m_oneShots.empty()) ref.Reset();
    }
    std::erase_if(m_sounding, [](const Ref<AudioSource>& r) { return !r; });
}

} // namespace ls
