#pragma once
// The world's text labels (the free seats above the bus) as camera-facing glyph quads, all in
// one vertex list for one draw call.

#include <vector>

#include <glm/glm.hpp>

#include "gl/camera_matrices.hpp"
#include "gl/font_atlas.hpp"
#include "platform/render/render_frame.hpp"

namespace ls::gl {

struct LabelVertex {
    glm::vec3 Position{0.0f};
    glm::vec2 Uv{0.0f};
    glm::vec4 Color{1.0f};
    float Kind = 2; // UiQuadKind: Glyph or GlyphShadow
};

// Each label is centred on its position, lines stacked downwards on screen; returns the
// number of glyph quads added (shadows included).
int BuildLabelBatch(const std::vector<TextDraw3D>& texts, const FontAtlas& font,
                    const CameraMatrices& camera, std::vector<LabelVertex>& vertices);

} // namespace ls::gl
