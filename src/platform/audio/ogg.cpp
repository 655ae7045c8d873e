#include "platform/audio/ogg.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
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

// Packet `wanted` (counted from 0) of the stream's first logical stream, gathered from its pages.
bool GatherPacket(std::span<const uint8_t> bytes, int wanted, std::vector<uint8_t>& packet) {
    packet.clear();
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
            if (index == wanted)
                packet.insert(packet.end(), bytes.begin() + data, bytes.begin() + data + length);
            data += length;
            if (length < 255 && index++ == wanted) return true;
        }
        page = data;
    }
    return false;
}

// Reads a packet's bits, lowest first, as Vorbis packs them.
class Bits {
public:
    explicit Bits(const std::vector<uint8_t>& data, size_t from) : m_data(data), m_bit(from * 8) {}
    // False once a read ran past the packet.
    bool Read(int count, uint64_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i, ++m_bit) {
            if (m_bit / 8 >= m_data.size()) return false;
            value |= uint64_t(m_data[m_bit / 8] >> (m_bit % 8) & 1) << i;
        }
        return true;
    }

    // Passes over `count` values of `width` bits; false if they run past the packet.
    bool Skip(uint64_t count, uint64_t width) {
        const uint64_t left =
            uint64_t(m_data.size()) * 8 - std::min<uint64_t>(m_bit, m_data.size() * 8);
        if (width && count > left / width) return false;
        m_bit += size_t(count * width);
        return true;
    }

private:
    const std::vector<uint8_t>& m_data;
    size_t m_bit;
};

int BitsFor(uint64_t n) {
    int bits = 0;
    for (; n; n >>= 1)
        ++bits;
    return bits;
}

// Whether r^dimensions <= entries, without overflowing.
bool PowerFits(uint64_t r, uint64_t dimensions, uint64_t entries) {
    uint64_t power = 1;
    for (uint64_t d = 0; d < dimensions; ++d) {
        power *= r;
        if (power > entries) return false;
        if (r <= 1) return true;
    }
    return true;
}

// The largest r with r^dimensions <= entries (dimensions >= 1): how many values a lookup of type
// 1 keeps.
uint64_t LatticeSide(uint64_t entries, uint64_t dimensions) {
    if (dimensions == 1) return entries;
    uint64_t r = uint64_t(std::pow(double(entries), 1.0 / double(dimensions)));
    while (r > 0 && !PowerFits(r, dimensions, entries))
        --r;
    while (PowerFits(r + 1, dimensions, entries))
        ++r;
    return r;
}

// Every codebook of the setup header reads to its end, and none has no dimensions (the decoder
// would divide by them in floating point and turn infinity into an integer).
bool CodebooksFit(const std::vector<uint8_t>& packet) {
    static const uint8_t kStart[7] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
    if (packet.size() < 8 || !std::equal(kStart, kStart + 7, packet.begin())) return false;
    Bits bits(packet, 7);
    uint64_t count = 0, v = 0;
    if (!bits.Read(8, count)) return false;
    for (uint64_t book = 0; book <= count; ++book) {
        uint64_t sync = 0, dimensions = 0, entries = 0, ordered = 0;
        if (!bits.Read(24, sync) || sync != 0x564342 || !bits.Read(16, dimensions) ||
            dimensions == 0 || !bits.Read(24, entries) || !bits.Read(1, ordered))
            return false;
        // Codewords longer than the decoder shifts safely (it builds masks as 1 << length in an
        // int) are refused; encoders keep them far shorter.
        constexpr uint64_t kLongestCodeword = 30;
        if (ordered) {
            uint64_t length = 0;
            if (!bits.Read(5, length)) return false;
            for (uint64_t entry = 0; entry < entries; ++length) {
                if (length + 1 > kLongestCodeword || !bits.Read(BitsFor(entries - entry), v))
                    return false;
                entry += v;
                if (entry > entries) return false;
            }
        } else {
            uint64_t sparse = 0;
            if (!bits.Read(1, sparse)) return false;
            for (uint64_t entry = 0; entry < entries; ++entry) {
                uint64_t used = 1;
                if (sparse && !bits.Read(1, used)) return false;
                if (used && (!bits.Read(5, v) || v + 1 > kLongestCodeword)) return false;
            }
        }
        uint64_t lookup = 0;
        if (!bits.Read(4, lookup)) return false;
        if (lookup == 0) continue;
        if (lookup > 2) return false;
        uint64_t valueBits = 0;
        if (!bits.Read(32, v) || !bits.Read(32, v) || !bits.Read(4, valueBits) || !bits.Read(1, v))
            return false;
        const uint64_t values =
            lookup == 1 ? LatticeSide(entries, dimensions) : entries * dimensions;
        // The values only have to be there.
        if (!bits.Skip(values, valueBits + 1)) return false;
    }
    return true;
}

// The decoder trusts the comment header's counts and lengths: ones that run past the packet
// make it allocate by them and, when that fails, free pointers it never set. And it trusts the
// codebooks' dimensions. So those two packets are gathered from the Ogg pages and checked first.
bool HeadersFit(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> packet;
    return GatherPacket(bytes, 1, packet) && CommentPacketFits(packet) &&
           GatherPacket(bytes, 2, packet) && CodebooksFit(packet);
}

// A decoded value as a 16-bit sample: rounded to the nearest, the loudest clipped, no number
// (a broken stream's) left undefined.
short ToSample(float value) {
    const float scaled = value * 32768.0f;
    if (!(scaled > -32768.0f)) return scaled != scaled ? 0 : -32768; // NaN is silence
    if (!(scaled < 32767.0f)) return 32767;
    return short(std::nearbyint(scaled));
}

// Decodes the whole stream. The decoder takes all its memory from an arena of ours, so a stream
// it gives up on leaves nothing behind (its own error paths do not free what they took); an
// arena too small for the stream is doubled, up to a limit no sound of the game comes near.
bool Decode(std::span<const uint8_t> bytes, int& channels, int& rate, std::vector<short>& out) {
    constexpr size_t kLargestArena = size_t(64) << 20;
    for (size_t size = size_t(256) << 10; size <= kLargestArena; size *= 2) {
        std::vector<char> arena(size);
        const stb_vorbis_alloc alloc{arena.data(), int(size)};
        int error = 0;
        stb_vorbis* stream =
            stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, &alloc);
        if (!stream) {
            if (error == VORBIS_outofmem) continue;
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(stream);
        channels = info.channels;
        rate = int(info.sample_rate);
        out.clear();
        if (channels == 1 || channels == 2) {
            // As floats, made 16-bit here: what a broken stream decodes to may be any number,
            // which the decoder's own conversion overflows on.
            std::vector<float> chunk(size_t(4096) * size_t(channels));
            for (;;) {
                const int frames = stb_vorbis_get_samples_float_interleaved(
                    stream, channels, chunk.data(), int(chunk.size()));
                if (frames <= 0) break;
                for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i)
                    out.push_back(ToSample(chunk[i]));
            }
        }
        error = stb_vorbis_get_error(stream);
        stb_vorbis_close(stream); // its memory is the arena's
        if (error == VORBIS_outofmem) continue;
        return true;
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
    if (!HeadersFit(bytes)) {
        error = Str(name, ": not a readable Ogg Vorbis stream (a header is broken)");
        return false;
    }
    int channels = 0, rate = 0;
    std::vector<short> samples;
    if (!Decode(bytes, channels, rate, samples)) {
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
    out.Samples = std::move(samples);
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
