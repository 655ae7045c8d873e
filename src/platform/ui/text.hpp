#pragma once
// Text: a string laid out in its element's rectangle. FontSize is in canvas pixels at scale 1.
// Texts take no pointer presses unless RaycastTarget is set, so labels never block the field.

#include <string>

#include "platform/render/render_names.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class Text final : public Component {
    LS_OBJECT(Text, Component, "Text")
public:
    std::string Value;
    float FontSize = 40.0f;
    Color Tint = Color::White();
    TextAlign Alignment = TextAlign::Center;
    bool Shadow = true;
    bool RaycastTarget = false;

    const std::string& GetText() const { return Value; }
    void SetText(std::string text) { Value = std::move(text); }
    Color GetColor() const { return Tint; }
    void SetColor(Color c) { Tint = c; }
    float GetAlpha() const { return Tint.a; }
    void SetAlpha(float a) { Tint.a = a; }

    static void Reflect(FieldTable<Text>& t) {
        t.Field("Value", &Text::Value)
            .Field("FontSize", &Text::FontSize)
            .Field("Color", &Text::Tint)
            .Field("Alignment", &Text::Alignment)
            .Field("Shadow", &Text::Shadow)
            .Field("RaycastTarget", &Text::RaycastTarget);
    }
};

} // namespace ls
