#pragma once
// Ogg Vorbis files decoded whole into 16-bit samples (stb_vorbis), for clips too long to ship as
// PCM: the browser build's music.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/wav.hpp"

namespace ls {

// Decodes mono or stereo Vorbis. On failure returns false with `error` naming the file (`name`)
// and what was wrong.
bool ParseOgg(std::span<const uint8_t> bytes, std::string_view name, PcmData& out,
              std::string& error);
bool ReadOggFile(const std::filesystem::path& file, PcmData& out, std::string& error);

// A clip's file by its extension: ".ogg" is Ogg Vorbis, anything else RIFF/WAVE.
bool ReadSoundFile(const std::filesystem::path& file, PcmData& out, std::string& error);

} // namespace ls
