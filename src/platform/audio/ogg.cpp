#include "platform/audio/ogg.hpp"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/scene/log.hpp"

// The decoder itself, compiled here so every build (desktop, headless, browser) has the same.
#include <stb/stb_vorbis.h>

namespace ls {

bool ParseOgg(std::span<const uint8_t> bytes, std::string_view name, PcmData& out,
              std::string& error) {
    if (bytes.size() < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' ||
        bytes[3] != 'S') {
        error = Str(name, ": not an Ogg file");
        return false;
    }
    if (bytes.size() > size_t(INT_MAX)) {
        error = Str(name, ": too large");
        return false;
    }
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &samples);
    struct Free {
        short* p;
        ~Free() { std::free(p); }
    } owned{samples};
    if (frames < 0 || !samples) {
        error = Str(name, ": not a readable Ogg Vorbis stream");
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = Str(name, ": ", channels, " channels are not supported (only mono and stereo)");
        return false;
    }
    if (rate <= 0) {
        error = Str(name, ": bad sample rate ", rate);
        return false;
    }
    out.SampleRate = rate;
    out.Channels = channels;
    out.Samples.assign(samples, samples + size_t(frames) * size_t(channels));
    return true;
}

bool ReadOggFile(const std::filesystem::path& file, PcmData& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        error = Str(file.string(), ": ",
                    std::filesystem::exists(file, ec) ? "cannot be read" : "no such file");
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return ParseOgg(bytes, file.string(), out, error);
}

bool ReadSoundFile(const std::filesystem::path& file, PcmData& out, std::string& error) {
    if (file.extension() == ".ogg") return ReadOggFile(file, out, error);
    return ReadWavFile(file, out, error);
}

} // namespace ls
