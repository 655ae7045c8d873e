#pragma once
// SpriteRenderer: a flat unit quad on its object's XY plane (footprints lie flat by turning the
// object). Opacity is Color.a; GetAlpha/SetAlpha are what opacity tweens drive.

#include "platform/render/render_names.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class SpriteRenderer final : public Component {
    LS_OBJECT(SpriteRenderer, Component, "SpriteRenderer")
public:
    Color Tint = Color::White();
    SpriteShape Shape = SpriteShape::Square;

    float GetAlpha() const { return Tint.a; }
    void SetAlpha(float a) { Tint.a = a; }
    Color GetColor() const { return Tint; }
    void SetColor(Color c) { Tint = c; }

    static void Reflect(FieldTable<SpriteRenderer>& t) {
        t.Field("Color", &SpriteRenderer::Tint).Field("Shape", &SpriteRenderer::Shape);
    }
};

} // namespace ls
