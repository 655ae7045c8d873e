#pragma once
// Canvas: the root of a UI hierarchy. Its reference resolution (1080 x 1920, portrait) is laid
// out whole inside the window: scaled to fit, centred, with bars (letterbox) on the other axis,
// the same rounding the desktop renderer uses, so a press lands where the element is drawn.
//
// Canvas pixels: origin at the canvas's top left, y down, in reference-resolution units (the
// RenderFrame's UI coordinates). Window pixels: origin at the window's top left, y down.
// The Canvas object's own Transform is ignored; its children are laid out by RectTransform.
// Canvases draw in SortOrder (higher on top), equal orders in scene order.

#include "platform/scene/component.hpp"

namespace ls {

class Canvas final : public Component {
    LS_OBJECT(Canvas, Component, "Canvas")
public:
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    int SortOrder = 0;

    // The window the canvas is shown in; until set, the reference resolution itself.
    void SetWindowSize(int width, int height) { m_window = {width, height}; }
    glm::ivec2 WindowSize() const;
    float Scale() const;      // window pixels per canvas pixel
    glm::vec2 Offset() const; // window pixels of the canvas's top left corner
    glm::vec2 WindowToCanvas(glm::vec2 window) const;
    glm::vec2 CanvasToWindow(glm::vec2 canvas) const;

    static void Reflect(FieldTable<Canvas>& t) {
        t.Field("ReferenceResolution", &Canvas::ReferenceResolution)
            .Field("SortOrder", &Canvas::SortOrder);
    }

private:
    glm::ivec2 m_window{0, 0};
};

} // namespace ls
