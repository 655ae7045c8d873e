#pragma once
// TextLabel3D: a camera-facing label at its object's world position (the free seats above the
// bus). Size is the line height in world units.

#include <string>

#include "platform/scene/component.hpp"

namespace ls {

class TextLabel3D final : public Component {
    LS_OBJECT(TextLabel3D, Component, "TextLabel3D")
public:
    std::string Text;
    float Size = 1.0f;
    Color Tint = Color::White();

    const std::string& GetText() const { return Text; }
    void SetText(std::string text) { Text = std::move(text); }

    static void Reflect(FieldTable<TextLabel3D>& t) {
        t.Field("Text", &TextLabel3D::Text)
            .Field("Size", &TextLabel3D::Size)
            .Field("Color", &TextLabel3D::Tint);
    }
};

} // namespace ls
