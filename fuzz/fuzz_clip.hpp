#pragma once
// What every sound file reader must give for any bytes: samples or an error, never a crash, and
// what reads is whole frames of one or two channels.

#include <string>

#include "fuzz_support.hpp"
#include "platform/audio/wav.hpp"

namespace lsfuzz {

inline void CheckClip(bool read, const ls::PcmData& pcm, const std::string& error) {
    if (read) {
        if (pcm.Channels < 1 || pcm.Channels > 2 || pcm.SampleRate <= 0)
            Broken("samples without a shape");
        if (pcm.Samples.size() % size_t(pcm.Channels) != 0) Broken("a cut frame");
    } else if (error.empty()) {
        Broken("a refusal without a reason");
    }
}

} // namespace lsfuzz
