#pragma once
// Image: a flat shape filling its element's rectangle. FillAmount (0..1) shows the left part
// only (the progress bar). RaycastTarget makes the element take pointer presses.

#include "platform/render/render_names.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class Image final : public Component {
    LS_OBJECT(Image, Component, "Image")
public:
    Color Tint = Color::White();
    float FillAmount = 1.0f;
    UiShape Shape = UiShape::Rect;
    bool RaycastTarget = true;

    Color GetColor() const { return Tint; }
    void SetColor(Color c) { Tint = c; }
    float GetAlpha() const { return Tint.a; }
    void SetAlpha(float a) { Tint.a = a; }
    float GetFillAmount() const { return FillAmount; }
    void SetFillAmount(float f); // clamped to 0..1; NaN counts as 0

    static void Reflect(FieldTable<Image>& t) {
        t.Field("Color", &Image::Tint)
            .Field("FillAmount", &Image::FillAmount)
            .Field("Shape", &Image::Shape)
            .Field("RaycastTarget", &Image::RaycastTarget);
    }
};

} // namespace ls
