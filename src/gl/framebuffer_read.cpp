#include "gl/framebuffer_read.hpp"

#include <algorithm>
#include <cstring>

#include "gl/gl_api.hpp"

namespace ls::gl {

std::vector<uint8_t> ReadFramebufferRgba(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * size_t(height));
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom; images count them from the top.
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * rowBytes;
        uint8_t* b = pixels.data() + size_t(height - 1 - y) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    // A screenshot is opaque: the bars outside the canvas are cleared black, and blending
    // leaves alpha below one where see-through things were drawn over the sky.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

} // namespace ls::gl
