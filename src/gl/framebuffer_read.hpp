#pragma once
// Reads the pixels of the framebuffer bound for reading (the window's back buffer after a
// draw, before the swap), RGBA with rows top to bottom as an image file wants them.

#include <cstdint>
#include <vector>

namespace ls::gl {

std::vector<uint8_t> ReadFramebufferRgba(int width, int height);

} // namespace ls::gl
