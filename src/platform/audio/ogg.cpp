#include "platform/audio/ogg.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/scene/log.hpp"

// The decoder itself, compiled here so every build (desktop, headless, browser) has the same.
#include <stb/stb_vorbis.h>

namespace ls {

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// The comment header's vendor string and comments each fit in the packet.
bool CommentPacketFits(const std::vector<uint8_t>& packet) {
    static const uint8_t kStart[7] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    if (packet.size() < 15 || !std::equal(kStart, kStart + 7, packet.begin())) return false;
    uint64_t at = 7;
    const uint64_t vendor = Le32(packet, at);
    at += 4 + vendor;
    if (at + 4 > packet.size()) return false;
    uint64_t count = Le32(packet, size_t(at));
    at += 4;
    for (; count > 0; --count) {
        if (at + 4 > packet.size()) return false;
        at += 4 + uint64_t(Le32(packet, size_t(at)));
    }
    return at <= packet.size();
}

// The decoder trusts the comment header's counts and lengths: ones that run past the packet
// make it allocate by them and, when that fails, free pointers it never set. So the second
// packet is gathered from the Ogg pages and checked first.
bool CommentsFit(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> packet;
    int index = 0; // of the packet being read
    size_t page = 0;
    while (page + 27 <= bytes.size()) {
        if (!std::equal(bytes.begin() + page, bytes.begin() + page + 4, "OggS")) return false;
        const size_t segments = bytes[page + 26];
        size_t data = page + 27 + segments;
        if (data > bytes.size()) return false;
        for (size_t s = 0; s < segments; ++s) {
            const size_t length = bytes[page + 27 + s];
            if (data + length > bytes.size()) return false;
            if (index == 1)
                packet.insert(packet.end(), bytes.begin() + data, bytes.begin() + data + length);
            data += length;
            if (length < 255 && index++ == 1) return CommentPacketFits(packet);
        }
        page = data;
    }
    return false;
}

} // namespace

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
    if (!CommentsFit(bytes)) {
        error = Str(name, ": not a readable Ogg Vorbis stream (its comment header is broken)");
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
    std::vector<uint8_t> bytes;
    return ReadFileBytes(file, bytes, error) && ParseOgg(bytes, file.string(), out, error);
}

bool ReadSoundFile(const std::filesystem::path& file, PcmData& out, std::string& error) {
    if (file.extension() == ".ogg") return ReadOggFile(file, out, error);
    return ReadWavFile(file, out, error);
}

} // namespace ls
