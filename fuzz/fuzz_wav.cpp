// WAV files as a sound clip reads them.
#include <span>

#include "fuzz_clip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ls::PcmData pcm;
    std::string error;
    const bool read = ls::ParseWav(std::span<const uint8_t>(data, size), "fuzz.wav", pcm, error);
    lsfuzz::CheckClip(read, pcm, error);
    return 0;
}
