#pragma once
// AudioSystem: the World's sound. Owns the AudioDevice (a NullAudioDevice unless the desktop
// gives its own), ticks it in OnAdvance with unscaled time (a pause does not stop sounds), and
// tells a recorder every sound that starts or stops (the headless trace).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/scene/world.hpp"

namespace ls {

class AudioClip;
class AudioSource;

struct AudioRecord {
    enum class Kind { Play, OneShot, Stop };
    Kind What = Kind::Play;
    std::string Clip;   // asset name
    std::string Source; // the source's object name
    float Volume = 0;   // as it starts (Mute gives 0)
    bool Loop = false;
};
const char* ToString(AudioRecord::Kind kind);

class AudioSystem : public WorldSystem {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    // Replaces the device; what played on the old one has ended.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *m_device; }

    // Called for every sound that starts (clip and one-shot) and every Stop of a sounding clip.
    void SetRecorder(std::function<void(const AudioRecord&)> recorder);

    void OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) override;

    // ---- for AudioSource
    // -------------------------------------------------------------------------
    VoiceHandle Start(AudioSource& source, AudioClip& clip, float volume, bool loop,
                      AudioRecord::Kind kind);
    void StopSource(AudioSource& source, bool record);
    bool IsSounding(const AudioSource& source) const;

private:
    AudioClipHandle DeviceClip(AudioClip& clip);
    void Track(AudioSource& source);
    void Refresh(AudioSource& source); // drops ended voices, applies the volume

    struct LoadedClip {
        uint32_t PcmVersion;
        AudioClipHandle Handle;
    };
    std::unique_ptr<AudioDevice> m_device;
    uint64_t m_deviceSerial = 0;
    std::unordered_map<uint64_t, LoadedClip> m_clips; // by the clip's object handle
    std::function<void(const AudioRecord&)> m_recorder;
    std::vector<Ref<AudioSource>> m_sounding; // sources with voices, in order of first sound
};

} // namespace ls
