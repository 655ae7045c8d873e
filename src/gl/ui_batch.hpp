#pragma once
// Turns the frame's UI list into one vertex list, in list order, so rects and text glyphs
// share a single draw call and still stack back to front exactly as authored.

#include <vector>

#include <glm/glm.hpp>

#include "gl/font_atlas.hpp"
#include "platform/render/render_frame.hpp"

namespace ls::gl {

// What the UI shader draws for a quad (UiVertex::Kind).
enum class UiQuadKind : int { Box = 0, Ellipse = 1, Glyph = 2, GlyphShadow = 3 };

// Four per quad, corners in order (top left, top right, bottom right, bottom left).
struct UiVertex {
    glm::vec2 Position{0.0f}; // canvas pixels, y down
    glm::vec2 Local{0.0f};    // Box, Ellipse: pixels from the rect's centre; glyphs: atlas uv
    glm::vec4 Color{1.0f};
    glm::vec4 Shape{0.0f}; // Box, Ellipse: half width, half height, corner radius, fill edge x
    float Kind = 0;
};

struct UiBatchCounts {
    int Rects = 0;
    int Glyphs = 0; // shadow quads included
};

// Corner radius of a rounded rectangle: a quarter of its short side, at most 40 canvas pixels.
float RoundedRectRadius(glm::vec2 size);

// Where a text's shadow falls, in canvas pixels: down and to the right, away from the sun.
glm::vec2 TextShadowOffset(float fontSize);

UiBatchCounts BuildUiBatch(const RenderFrame& frame, const FontAtlas& font,
                           std::vector<UiVertex>& vertices);

} // namespace ls::gl
