#pragma once
// Writes RGBA pixels (rows top to bottom) to a PNG file: screenshots and test pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace ls::desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

} // namespace ls::desktop
