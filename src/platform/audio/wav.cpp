/*
 * Turns RIFF/WAVE bytes into 16-bit samples or into a description of where the samples lie, and
 * writes samples back out as a WAV. One chunk walker does all the checking for both reading paths:
 * ParseWav gives it a complete file and then converts the samples, while ReadWavLayout gives it
 * only the head plus the real file size. Failures come back as false with a message that starts
 * with the file's name.
 */
#include "platform/audio/wav.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/scene/log.hpp"

namespace ls {

namespace {

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before shifting, because a top byte of 128 or more shifted by 24 would
    // not fit a signed int. Bytes 44 AC 00 00 (hex) give 0xAC44, or 44100.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t((v >> (8 * i)) & 0xff));
}

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;

} // namespace

namespace {

// The chunks of a RIFF/WAVE file up to its data chunk, which may lie wholly in `bytes` (the whole
// file) or run on past it (the head of a file `fileSize` bytes long).
bool ParseWavLayout(std::span<const uint8_t> bytes, uint64_t fileSize, std::string_view name,
                    WavLayout& out, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = Str(name, ": ", what);
        return false;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // Visits chunks in file order, stepping over unknown ones, and stops at the first data chunk.
    // A chunk header must fit in the bytes held before it is read.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = bytes.size() - body;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        if (id == "fmt ") {
            // The whole chunk must be in memory, which keeps the fixed offsets read below in
            // bounds; the extensible case needs 40 bytes for the same reason.
            if (size < 16 || size > available) return fail("the format chunk is too short");
            const uint8_t* f = chunk + 8;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == FormatExtensible) {
                if (size < 40) return fail("the extensible format chunk is too short");
                format = U16(f + 24); // the sub-format GUID starts with the format code
            }
            haveFormat = true;
        } else if (id == "data") {
            // The checks below and the frame size depend on the format fields, so the format has
            // to be known by now.
            if (!haveFormat) return fail("the data chunk comes before the format chunk");
            if (format != FormatPcm)
                return fail(Str("format ", format, " is not supported (only uncompressed PCM)"));
            if (bits != 8 && bits != 16)
                return fail(Str(bits, "-bit samples are not supported (only 8 or 16)"));
            if (channels != 1 && channels != 2)
                return fail(Str(channels, " channels are not supported (only mono or stereo)"));
            if (rate == 0 || rate > 384000) return fail(Str("bad sample rate ", rate));
            const uint32_t frameBytes = uint32_t(channels) * (bits / 8u);
            // Samples are later read as tightly packed, so padded frames are refused. 16-bit
            // stereo must have a block align of 2 x 2 = 4.
            if (blockAlign != frameBytes)
                return fail(Str("block align ", blockAlign, " does not match ", channels, " x ",
                                bits, "-bit samples"));
            // Measured against the file's size, not the bytes held, so a head alone is enough to
            // accept a long data chunk. When ParseWav passes the full buffer, the same test proves
            // every sample is inside it.
            const uint64_t follow = fileSize - body;
            if (size > follow)
                return fail(Str("truncated: the data chunk holds ", size, " bytes but only ",
                                follow, " follow"));
            // With 4-byte frames, 10 bytes of data would end in half a frame and are refused.
            if (size % frameBytes != 0)
                return fail(Str("the data chunk (", size, " bytes) is not whole sample frames"));
            out = {int(rate), channels, bits, body, size};
            return true;
        }
        // The padding byte is not counted in the chunk's size: a 5-byte body starting at 20 puts
        // the next chunk at 26.
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    // Only a head was given and the next chunk starts inside the file but beyond it, so a data
    // chunk may still exist; the message says how far the search went. Otherwise the walk reached
    // the end of the file.
    if (bytes.size() < fileSize && pos < fileSize)
        return fail(Str("no data chunk in the first ", bytes.size(), " bytes"));
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

} // namespace

// The result is built aside and moved into `out` at the end, so a failed parse leaves `out` as it
// was.
bool ParseWav(std::span<const uint8_t> bytes, std::string_view name, PcmData& out,
              std::string& error) {
    WavLayout layout;
    if (!ParseWavLayout(bytes, bytes.size(), name, layout, error)) return false;
    PcmData pcm;
    pcm.SampleRate = layout.SampleRate;
    pcm.Channels = layout.Channels;
    const uint8_t* d = bytes.data() + layout.DataOffset;
    const bool wide = layout.BitsPerSample == 16;
    const size_t count = size_t(layout.DataBytes) / (wide ? 2 : 1);
    pcm.Samples.resize(count);
    // 8-bit samples are unsigned with silence at 128, so they are centred and then scaled to 16
    // bits: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (size_t i = 0; i < count; ++i)
        pcm.Samples[i] = wide ? int16_t(U16(d + 2 * i)) : int16_t((int(d[i]) - 128) << 8);
    out = std::move(pcm);
    return true;
}

bool ReadWavLayout(const std::filesystem::path& file, WavLayout& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (!in || ec) {
        error = Str(file.string(), ": ",
                    std::filesystem::exists(file, ec) ? "cannot be read" : "no such file");
        return false;
    }
    // A file shorter than the limit is read entirely, so the read below never asks for more than
    // the size reported.
    std::vector<uint8_t> head(size_t(std::min<uintmax_t>(size, WavHeadBytes)));
    if (!in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()))) {
        error = Str(file.string(), ": cannot be read");
        return false;
    }
    return ParseWavLayout(head, size, file.string(), out, error);
}

bool ReadFileBytes(const std::filesystem::path& file, std::vector<uint8_t>& bytes,
                   std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        error = Str(file.string(), ": ",
                    std::filesystem::exists(file, ec) ? "cannot be read" : "no such file");
        return false;
    }
    // One read of the whole file: byte-by-byte stream iterators cost more than the decoding.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must be caught before it is converted to an unsigned size
    // for the resize. An empty file passes and yields no bytes.
    if (size < 0 || !in) {
        error = Str(file.string(), ": cannot be read");
        return false;
    }
    bytes.resize(size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = Str(file.string(), ": cannot be read");
        return false;
    }
    return true;
}

bool ReadWavFile(const std::filesystem::path& file, PcmData& out, std::string& error) {
    std::vector<uint8_t> bytes;
    return ReadFileBytes(file, bytes, error) && ParseWav(bytes, file.string(), out, error);
}

std::vector<uint8_t> EncodeWav(const PcmData& pcm) {
    const uint32_t dataBytes = uint32_t(pcm.Samples.size() * 2);
    const uint16_t channels = uint16_t(pcm.Channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36. The 8 bytes before that bring the full header to the 44
    // reserved above.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, FormatPcm);
    Put16(out, channels);
    Put32(out, uint32_t(pcm.SampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4. ParseWavLayout
    // checks the second on reading.
    Put32(out, uint32_t(pcm.SampleRate) * channels * 2);
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : pcm.Samples)
        Put16(out, uint16_t(s));
    return out;
}

} // namespace ls
