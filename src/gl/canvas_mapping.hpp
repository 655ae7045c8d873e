#pragma once
// Where the portrait canvas (1080 x 1920) lands in a window of any size: scaled to fit whole and
// centred, with bars on the sides or above and below. The scene and the HUD both draw inside
// this rectangle, so what a player sees is the same composition at every window shape; the app
// maps pointer positions back to the canvas with the same numbers.

#include <glm/glm.hpp>

namespace ls::gl {

struct CanvasMapping {
    float Scale = 1;        // window pixels per canvas pixel
    glm::vec2 Offset{0.0f}; // window pixels of the canvas's top left corner (y down)
    glm::ivec4 Viewport{0}; // x, y from the bottom left, width, height (as GL wants it)

    glm::vec2 ToWindow(glm::vec2 canvas) const { return Offset + canvas * Scale; }
    glm::vec2 ToCanvas(glm::vec2 window) const { return (window - Offset) / Scale; }
};

// `window` is the drawable size in pixels; a zero or negative size maps to an empty viewport.
CanvasMapping MapCanvas(glm::vec2 canvasSize, glm::ivec2 window);

} // namespace ls::gl
