/*
 * Walks the frame's UI items in order and appends four vertices per quad to the caller's list,
 * which is never cleared here. BuildUiBatch looks each item up by index, then passes rects to
 * AddRect and laid-out text to AddGlyphs. Both write the same vertex layout, and Kind tells the
 * shader how to read Local and Shape. Since order in the list is the stacking order, an item has
 * to be finished before the next one starts.
 */
#include "gl/ui_batch.hpp"

#include <algorithm>
#include <cmath>

namespace ls::gl {

namespace {

// Antialiased edges need a little room outside the shape.
constexpr float EdgeMargin = 2.0f;

glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void AddRect(const UiRectDraw& r, std::vector<UiVertex>& out) {
    const glm::vec2 half = glm::abs(r.size) * 0.5f;
    const float fill = std::clamp(r.fill, 0.0f, 1.0f);
    // A rect that would show nothing adds no vertices, and BuildUiBatch relies on that to leave it
    // out of the count. Sizes were made absolute above, so a negative size still draws.
    if (half.x <= 0 || half.y <= 0 || fill <= 0 || r.color.a <= 0) return;
    float radius = 0;
    UiQuadKind kind = UiQuadKind::Box;
    switch (r.shape) {
    case UiShape::Rect:
        break;
    case UiShape::RoundedRect:
        radius = RoundedRectRadius(r.size);
        break;
    case UiShape::Pill:
        radius = std::min(half.x, half.y);
        break;
    case UiShape::Circle:
        kind = UiQuadKind::Ellipse;
        break;
    case UiShape::FadeDown:
    case UiShape::FadeUp:
        break;
    }
    // The fill edge is an x in the rect's own space. With half.x = 50, a fill of 0.25 gives -50 +
    // 100 * 0.25 = -25. A full rect gets 50 + 4 = 54, beyond the quad's corner at 52, so the fill
    // cannot cut into the soft right edge.
    const float fillEdge = fill >= 1.0f ? half.x + EdgeMargin * 2 : -half.x + 2 * half.x * fill;
    const float angle = glm::radians(r.rotation); // y points down, so this turns clockwise
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec2 e = half + EdgeMargin;
    const glm::vec2 corners[4] = {{-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
    for (const glm::vec2& local : corners) {
        UiVertex v;
        v.Position = r.center + glm::vec2(local.x * c - local.y * s, local.x * s + local.y * c);
        // Local stays unrotated while Position turns, so distances to the edges are measured along
        // the rect's own axes at any rotation.
        v.Local = local;
        v.Color = ToVec4(r.color);
        // A fade runs from the colour at one edge to nothing at the other; y points down. The
        // corners lie EdgeMargin outside the rectangle, so the ramp is stretched to reach 0 and
        // the full colour exactly at the rectangle's edges.
        if (r.shape == UiShape::FadeDown || r.shape == UiShape::FadeUp) {
            const float towardsClear = r.shape == UiShape::FadeDown ? local.y : -local.y;
            const float k = std::clamp(0.5f - towardsClear / (2.0f * half.y), 0.0f, 1.0f);
            v.Color.w *= k;
        }
        v.Shape = {half.x, half.y, radius, fillEdge};
        v.Kind = float(kind);
        out.push_back(v);
    }
}

void AddGlyphs(const std::vector<GlyphQuad>& quads, glm::vec2 offset, glm::vec4 color,
               UiQuadKind kind, std::vector<UiVertex>& out) {
    for (const GlyphQuad& q : quads) {
        const glm::vec2 p[4] = {
            {q.Min.x, q.Min.y}, {q.Max.x, q.Min.y}, {q.Max.x, q.Max.y}, {q.Min.x, q.Max.y}};
        const glm::vec2 uv[4] = {{q.UvMin.x, q.UvMin.y},
                                 {q.UvMax.x, q.UvMin.y},
                                 {q.UvMax.x, q.UvMax.y},
                                 {q.UvMin.x, q.UvMax.y}};
        for (int i = 0; i < 4; ++i) {
            UiVertex v;
            v.Position = p[i] + offset;
            // Glyphs carry their atlas uv in Local and leave Shape at zero.
            v.Local = uv[i];
            v.Color = color;
            v.Kind = float(kind);
            out.push_back(v);
        }
    }
}

} // namespace

float RoundedRectRadius(glm::vec2 size) {
    // A 200x80 rect gets 20; a 400x300 one would get 75 and is held at 40.
    return std::min(0.25f * std::min(std::abs(size.x), std::abs(size.y)), 40.0f);
}

glm::vec2 TextShadowOffset(float fontSize) {
    return glm::vec2(0.05f, 0.07f) * fontSize;
}

UiBatchCounts BuildUiBatch(const RenderFrame& frame, const FontAtlas& font,
                           std::vector<UiVertex>& vertices) {
    UiBatchCounts counts;
    std::vector<GlyphQuad> glyphs;
    for (const UiItem& item : frame.ui) {
        if (item.kind == UiItem::Rect) {
            // An item whose index lies outside its array is passed over, and the rest of the list
            // still draws.
            if (item.index >= frame.uiRects.size()) continue;
            const size_t before = vertices.size();
            AddRect(frame.uiRects[item.index], vertices);
            if (vertices.size() != before) ++counts.Rects;
            continue;
        }
        if (item.index >= frame.uiTexts.size()) continue;
        const UiTextDraw& t = frame.uiTexts[item.index];
        if (t.color.a <= 0 || t.text.empty()) continue;
        glyphs.clear();
        // Layout is given the top left corner of the text box, found by stepping back half the
        // size from the centre.
        const glm::vec2 size = glm::abs(t.size);
        font.Layout(t.text, t.fontSize, t.center - size * 0.5f, size, t.align, glyphs);
        // Every shadow of a text goes under all of its letters.
        if (t.shadow) {
            // The shadow's alpha scales with the text's, so a text at alpha 0.5 has a shadow at
            // 0.275 and both fade out together.
            AddGlyphs(glyphs, TextShadowOffset(t.fontSize), {0, 0, 0, 0.55f * t.color.a},
                      UiQuadKind::GlyphShadow, vertices);
            counts.Glyphs += int(glyphs.size());
        }
        AddGlyphs(glyphs, glm::vec2(0), ToVec4(t.color), UiQuadKind::Glyph, vertices);
        counts.Glyphs += int(glyphs.size());
    }
    return counts;
}

} // namespace ls::gl
