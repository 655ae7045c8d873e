/*
 * Checks the pixel buffer against the stated size, then has stb encode it; failures return false
 * with `error` set.
 */
#include "desktop/png_writer.hpp"

#include <stb/stb_image_write.h>

namespace ls::desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // stb is given no buffer length, so the size must match exactly: 2x3 needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        error = "WritePng " + path + ": " + std::to_string(rgba.size()) + " bytes do not make a " +
                std::to_string(width) + "x" + std::to_string(height) + " RGBA image";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "WritePng " + path + ": the file could not be written";
        return false;
    }
    return true;
}

} // namespace ls::desktop
