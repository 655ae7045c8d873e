/*
 * Turns 3D texts into camera-facing glyph quads for the label shader. Each text is laid out flat
 * around the origin at the atlas size, then carried into the world along the camera's right and
 * down axes.
 */
#include "gl/label_batch.hpp"

#include "gl/ui_batch.hpp"

namespace ls::gl {

// Appends to `vertices` without clearing it, four corners per quad going round from the minimum
// corner, so the caller supplies the triangle indices. The count returned includes shadows: two
// quads per laid out glyph.
int BuildLabelBatch(const std::vector<TextDraw3D>& texts, const FontAtlas& font,
                    const CameraMatrices& camera, std::vector<LabelVertex>& vertices) {
    int quads = 0;
    std::vector<GlyphQuad> glyphs;
    // Laid out at the atlas size, then scaled so one line is `size` world units high.
    const float layoutSize = FontAtlas::BakeSize;
    const float lineHeight = font.LineHeight(layoutSize);
    if (lineHeight <= 0) return 0;
    for (const TextDraw3D& t : texts) {
        if (t.text.empty() || t.size <= 0 || t.color.a <= 0) continue;
        glyphs.clear();
        font.Layout(t.text, layoutSize, glm::vec2(0), glm::vec2(0), TextAlign::Center, glyphs);
        // World units per layout unit: a size of 0.5 with a line height of 40 gives 0.0125.
        const float k = t.size / lineHeight;
        // Layout y grows downwards; the screen's up is the camera's up.
        const glm::vec3 right = camera.Right * k;
        const glm::vec3 down = -camera.Up * k;
        auto emit = [&](glm::vec2 offset, glm::vec4 color, UiQuadKind kind) {
            for (const GlyphQuad& q : glyphs) {
                const glm::vec2 p[4] = {
                    {q.Min.x, q.Min.y}, {q.Max.x, q.Min.y}, {q.Max.x, q.Max.y}, {q.Min.x, q.Max.y}};
                const glm::vec2 uv[4] = {{q.UvMin.x, q.UvMin.y},
                                         {q.UvMax.x, q.UvMin.y},
                                         {q.UvMax.x, q.UvMax.y},
                                         {q.UvMin.x, q.UvMax.y}};
                for (int i = 0; i < 4; ++i) {
                    const glm::vec2 l = p[i] + offset;
                    vertices.push_back(
                        {t.position + right * l.x + down * l.y, uv[i], color, float(kind)});
                }
            }
            quads += int(glyphs.size());
        };
        // The shadow goes in first so that the letters, in the same plane, blend over it.
        emit(TextShadowOffset(layoutSize), {0, 0, 0, 0.55f * t.color.a}, UiQuadKind::GlyphShadow);
        emit(glm::vec2(0), {t.color.r, t.color.g, t.color.b, t.color.a}, UiQuadKind::Glyph);
    }
    return quads;
}

} // namespace ls::gl
