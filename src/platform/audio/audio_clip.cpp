#include "platform/audio/audio_clip.hpp"

#include "platform/audio/ogg.hpp"
#include "platform/scene/log.hpp"

namespace ls {

namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}
} // namespace

void AudioClip::SetContentRoot(std::filesystem::path contentDirectory) {
    Root() = std::move(contentDirectory);
}
const std::filesystem::path& AudioClip::ContentRoot() {
    return Root();
}

void AudioClip::OnLoaded() {
    if (File.empty()) return; // a clip left empty plays nothing
    if (Root().empty()) {
        Log::Error(
            Str("AudioClip \"", GetName(), "\": sounds/", File,
                ": no content directory set (AudioClip::SetContentRoot); the clip is silent"));
        return;
    }
    std::string error;
    if (!LoadFile(Root() / "sounds" / File, error))
        Log::Error(Str("AudioClip \"", GetName(), "\": ", error, "; the clip is silent"));
}

bool AudioClip::LoadFile(const std::filesystem::path& path, std::string& error) {
    PcmData pcm;
    if (!ReadSoundFile(path, pcm, error)) return false;
    SetPcm(std::move(pcm));
    return true;
}

void AudioClip::SetPcm(PcmData pcm) {
    m_pcm = std::move(pcm);
    ++m_pcmVersion;
}

} // namespace ls
