#pragma once
// RectTransform: the layout rectangle of a UI element, laid out in its parent's rectangle (the
// canvas's for top-level elements). Position and scale are NOT stored here: they are the object's
// Transform local position (x right, y UP, canvas pixels) and local scale, so the tween module's
// LocalMove and LocalScale tweens animate UI elements unchanged.
//
//   anchor rectangle = parent rect at AnchorMin .. AnchorMax (0,0 = bottom left, 1,1 = top right)
//   size             = anchor rectangle's size + Size   (Size alone when the anchors meet)
//   pivot point      = anchor rectangle at Pivot + local position
//   the element's rect lies around its pivot point by Pivot; local scale and the local Z
//   rotation (degrees, counter-clockwise) apply about the pivot and carry on to children.
//
// Example: the level label 120 below the top edge, centred: AnchorMin = AnchorMax = (0.5, 1),
// Pivot (0.5, 0.5), local position (0, -120). A full-screen field: AnchorMin (0,0), AnchorMax
// (1,1), Size (0,0). An object under a canvas without a RectTransform fills its parent.

#include "platform/scene/component.hpp"

namespace ls {

class RectTransform final : public Component {
    LS_OBJECT(RectTransform, Component, "RectTransform")
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 Size{100.0f, 100.0f};

    // The Transform's local position x, y (the offset of the pivot from its anchor point).
    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    glm::vec2 GetSize() const { return Size; }
    void SetSize(glm::vec2 s) { Size = s; }

    static void Reflect(FieldTable<RectTransform>& t) {
        t.Field("AnchorMin", &RectTransform::AnchorMin)
            .Field("AnchorMax", &RectTransform::AnchorMax)
            .Field("Pivot", &RectTransform::Pivot)
            .Field("Size", &RectTransform::Size);
    }
};

} // namespace ls
