#include "gl/canvas_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace ls::gl {

CanvasMapping MapCanvas(glm::vec2 canvasSize, glm::ivec2 window) {
    CanvasMapping m;
    if (window.x <= 0 || window.y <= 0 || canvasSize.x <= 0 || canvasSize.y <= 0) return m;
    m.Scale = std::min(float(window.x) / canvasSize.x, float(window.y) / canvasSize.y);
    // Whole pixels, so the bars are crisp and the canvas never spills past the window.
    const int w = std::clamp(int(std::lround(canvasSize.x * m.Scale)), 1, window.x);
    const int h = std::clamp(int(std::lround(canvasSize.y * m.Scale)), 1, window.y);
    const int left = (window.x - w) / 2;
    const int top = (window.y - h) / 2;
    m.Offset = {float(left), float(top)};
    m.Viewport = {left, window.y - top - h, w, h};
    return m;
}

} // namespace ls::gl
