#include "platform/audio/audio_clip.hpp"

#include <map>
#include <mutex>

#include "platform/audio/ogg.hpp"
#include "platform/scene/log.hpp"

namespace ls {

namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}

// What tells that a file is still the one read: its size and modification time.
struct FileStamp {
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Written{};
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

bool StampOf(const std::filesystem::path& file, FileStamp& stamp) {
    std::error_code ec;
    stamp.Size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    stamp.Written = std::filesystem::last_write_time(file, ec);
    return !ec;
}

struct DecodedFile {
    FileStamp Stamp;
    std::shared_ptr<const PcmData> Pcm;
};

struct DecodedFiles {
    std::mutex Lock; // the window loads content off the main thread
    std::map<std::string, DecodedFile> Files;
};
DecodedFiles& Decoded() {
    static DecodedFiles files;
    return files;
}

// The samples of `file`, decoded now or earlier if the file has not changed since.
std::shared_ptr<const PcmData> Decode(const std::filesystem::path& file, std::string& error) {
    FileStamp before;
    const bool stamped = StampOf(file, before);
    DecodedFiles& decoded = Decoded();
    const std::string key = file.lexically_normal().string();
    if (stamped) {
        std::lock_guard lock(decoded.Lock);
        const auto it = decoded.Files.find(key);
        if (it != decoded.Files.end() && it->second.Stamp == before) return it->second.Pcm;
    }
    PcmData pcm;
    if (!ReadSoundFile(file, pcm, error)) return nullptr;
    auto shared = std::make_shared<const PcmData>(std::move(pcm));
    // Kept only when the file did not change while it was read.
    FileStamp after;
    if (stamped && StampOf(file, after) && after == before) {
        std::lock_guard lock(decoded.Lock);
        decoded.Files[key] = {before, shared};
    }
    return shared;
}

const PcmData& NoSamples() {
    static const PcmData none;
    return none;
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
    WavLayout layout;
    std::string unused; // a file that does not read this way fails the same way decoded
    if (path.extension() != ".ogg" && ReadWavLayout(path, layout, unused) &&
        layout.DataBytes > StreamedBytes) {
        m_stream = std::make_shared<const SoundFile>(SoundFile{path, layout});
        m_pcm = nullptr;
        ++m_pcmVersion;
        return true;
    }
    std::shared_ptr<const PcmData> pcm = Decode(path, error);
    if (!pcm) return false;
    m_pcm = std::move(pcm);
    m_stream = nullptr;
    ++m_pcmVersion;
    return true;
}

void AudioClip::SetPcm(PcmData pcm) {
    m_pcm = std::make_shared<const PcmData>(std::move(pcm));
    m_stream = nullptr;
    ++m_pcmVersion;
}

const PcmData& AudioClip::Pcm() const {
    return m_pcm ? *m_pcm : NoSamples();
}

size_t AudioClip::CachedFileCount() {
    DecodedFiles& decoded = Decoded();
    std::lock_guard lock(decoded.Lock);
    return decoded.Files.size();
}

void AudioClip::ForgetCachedFiles() {
    DecodedFiles& decoded = Decoded();
    std::lock_guard lock(decoded.Lock);
    decoded.Files.clear();
}

} // namespace ls
