/*
 * Converts between window and canvas pixels with one uniform scale and a centring offset,
 * recomputed on each call.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace ls {

glm::ivec2 Canvas::WindowSize() const {
    if (m_window.x > 0 && m_window.y > 0) return m_window;
    return glm::ivec2(glm::round(ReferenceResolution));
}

float Canvas::Scale() const {
    const glm::ivec2 w = WindowSize();
    // Returning 1 here keeps WindowToCanvas from dividing by zero.
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || w.x <= 0 || w.y <= 0) return 1;
    // The smaller ratio fits both axes: a 1080 x 2400 window gives min(1, 1.25) = 1.
    return std::min(float(w.x) / ReferenceResolution.x, float(w.y) / ReferenceResolution.y);
}

glm::vec2 Canvas::Offset() const {
    // Whole pixels, as the desktop renderer places its viewport.
    const glm::ivec2 w = WindowSize();
    const float s = Scale();
    const int cw = std::clamp(int(std::lround(ReferenceResolution.x * s)), 1, std::max(1, w.x));
    const int ch = std::clamp(int(std::lround(ReferenceResolution.y * s)), 1, std::max(1, w.y));
    // That window leaves (2400 - 1920) / 2 = 240 pixels above; an odd pixel goes right or below.
    return {float((w.x - cw) / 2), float((w.y - ch) / 2)};
}

glm::vec2 Canvas::WindowToCanvas(glm::vec2 window) const {
    return (window - Offset()) / Scale();
}

glm::vec2 Canvas::CanvasToWindow(glm::vec2 canvas) const {
    return Offset() + canvas * Scale();
}

} // namespace ls
