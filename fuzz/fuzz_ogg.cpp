// Ogg Vorbis files as a sound clip reads them: any bytes give samples or an error, never a crash,
// and what reads is whole frames of one or two channels.
#include <span>

#include "fuzz_support.hpp"
#include "platform/audio/ogg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ls::PcmData pcm;
    std::string error;
    if (ls::ParseOgg(std::span<const uint8_t>(data, size), "fuzz.ogg", pcm, error)) {
        if (pcm.Channels < 1 || pcm.Channels > 2 || pcm.SampleRate <= 0)
            lsfuzz::Broken("samples without a shape");
        if (pcm.Samples.size() % size_t(pcm.Channels) != 0) lsfuzz::Broken("a cut frame");
    } else if (error.empty()) {
        lsfuzz::Broken("a refusal without a reason");
    }
    return 0;
}
