#pragma once
// AudioClip: one sound, an asset named after its WAV file under <content>/sounds/.
//
// A file's decoded samples are kept for the life of the process and shared by every clip that
// loads it while the file stays as it was (same size and modification time): a program that
// makes many Worlds from one content (the balance runs, the tests) reads and decodes each sound
// once. A long WAV (the music) is not decoded at all: the clip keeps where its samples lie in the
// file, and a device reads them from there as it plays (AudioDevice::LoadStreamedClip).

#include <filesystem>
#include <memory>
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
    // Reads a WAV or Ogg file into this clip (decoded once per process while the file is
    // unchanged; a WAV of more than StreamedBytes of samples is streamed instead). False (and
    // `error`) when it cannot; the clip is unchanged.
    bool LoadFile(const std::filesystem::path& path, std::string& error);
    // Samples made in code (tests, tones).
    void SetPcm(PcmData pcm);

    static constexpr uint64_t StreamedBytes = 256 * 1024; // about 6 s of the game's sounds

    bool IsLoaded() const { return m_stream || Pcm().SampleRate > 0; }
    double Duration() const { return m_stream ? m_stream->Layout.Duration() : Pcm().Duration(); }
    // No samples for a streamed clip.
    const PcmData& Pcm() const;
    // The file a streamed clip plays from; null for a decoded one.
    const std::shared_ptr<const SoundFile>& Stream() const { return m_stream; }
    // The same samples as they are shared (null when there are none).
    const std::shared_ptr<const PcmData>& SharedPcm() const { return m_pcm; }
    // Moves on whenever the samples change, so devices know to take a fresh copy.
    uint32_t PcmVersion() const { return m_pcmVersion; }

    // How many files' samples the process keeps, and forgetting them (tests).
    static size_t CachedFileCount();
    static void ForgetCachedFiles();

private:
    std::shared_ptr<const PcmData> m_pcm; // null: no samples
    std::shared_ptr<const SoundFile> m_stream;
    uint32_t m_pcmVersion = 0;
};

} // namespace ls
