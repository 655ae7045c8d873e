// Ogg Vorbis files as a sound clip reads them.
#include <span>

#include "fuzz_clip.hpp"
#include "platform/audio/ogg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ls::PcmData pcm;
    std::string error;
    const bool read = ls::ParseOgg(std::span<const uint8_t>(data, size), "fuzz.ogg", pcm, error);
    lsfuzz::CheckClip(read, pcm, error);
    return 0;
}
