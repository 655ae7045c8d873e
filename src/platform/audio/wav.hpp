#pragma once
// A minimal RIFF/WAVE reader and writer for uncompressed PCM.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

// Decoded samples: always 16-bit signed, interleaved by channel, whatever the file held.
struct PcmData {
    int SampleRate = 0;
    int Channels = 0; // 1 or 2
    std::vector<int16_t> Samples;

    size_t FrameCount() const { return Channels > 0 ? Samples.size() / size_t(Channels) : 0; }
    double Duration() const { return SampleRate > 0 ? double(FrameCount()) / SampleRate : 0.0; }
};

// Where a WAV file's samples lie: enough for a player that reads them from the file itself.
struct WavLayout {
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0;   // 8 or 16
    uint64_t DataOffset = 0; // bytes from the start of the file
    uint64_t DataBytes = 0;

    uint64_t FrameCount() const {
        return Channels > 0 ? DataBytes / uint64_t(Channels * (BitsPerSample / 8)) : 0;
    }
    double Duration() const { return SampleRate > 0 ? double(FrameCount()) / SampleRate : 0.0; }
};

// A sound left in its file, to be played from there (see AudioClip).
struct SoundFile {
    std::filesystem::path Path;
    WavLayout Layout;
};

// How much of a file ReadWavLayout reads: the chunks before the samples must lie within it.
inline constexpr size_t WavHeadBytes = 64 * 1024;

// Reads 8-bit (unsigned) or 16-bit PCM, mono or stereo, plain or extensible format. On failure
// returns false with `error` naming the file and what was wrong.
bool ReadWavFile(const std::filesystem::path& file, PcmData& out, std::string& error);
// Only the chunks before the samples, checked as ReadWavFile checks them, and the size of the
// file: the samples are not read.
bool ReadWavLayout(const std::filesystem::path& file, WavLayout& out, std::string& error);
// The same from bytes in memory; `name` is used in errors.
bool ParseWav(std::span<const uint8_t> bytes, std::string_view name, PcmData& out,
              std::string& error);
// A whole sound file's bytes; on failure `error` says "<file>: no such file" or "cannot be read".
bool ReadFileBytes(const std::filesystem::path& file, std::vector<uint8_t>& bytes,
                   std::string& error);
// A 16-bit PCM WAV file of the samples (a backend can hand it to a decoder that converts).
std::vector<uint8_t> EncodeWav(const PcmData& pcm);

} // namespace ls
