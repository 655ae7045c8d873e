#pragma once
// AudioClip: one sound, an asset named after its WAV file under <content>/sounds/.

#include <filesystem>
#include <string>

#include "platform/audio/wav.hpp"
#include "platform/scene/asset.hpp"

namespace ls {

class AudioClip : public Asset {
    LS_OBJECT(AudioClip, Asset, "AudioClip")
public:
    std::string File; // relative to <content>/sounds/, e.g. "pop.wav" or "music.ogg"
    static void Reflect(FieldTable<AudioClip>& t) { t.Field("File", &AudioClip::File); }

    // The content directory clips load from (<root>/sounds/<File>); the content loader sets it.
    static void SetContentRoot(std::filesystem::path contentDirectory);
    static const std::filesystem::path& ContentRoot();

    // Reads <ContentRoot>/sounds/<File>; a missing or bad file is logged as an error naming the
    // clip and the file, and the clip stays silent (Duration 0).
    void OnLoaded() override;
    // Reads a WAV file into this clip. False (and `error`) when it cannot; the clip is unchanged.
    bool LoadFile(const std::filesystem::path& path, std::string& error);
    // Samples made in code (tests, tones).
    void SetPcm(PcmData pcm);

    bool IsLoaded() const { return m_pcm.SampleRate > 0; }
    double Duration() const { return m_pcm.Duration(); } // seconds
    const PcmData& Pcm() const { return m_pcm; }
    // Moves on whenever the samples change, so devices know to take a fresh copy.
    uint32_t PcmVersion() const { return m_pcmVersion; }

private:
    PcmData m_pcm;
    uint32_t m_pcmVersion = 0;
};

} // namespace ls
