#pragma once
// PointerEvent: what OnPointerDown and OnPointerUp receive.

#include <glm/glm.hpp>

#include "platform/scene/game_object.hpp"

namespace ls {

class Canvas;

struct PointerEvent {
    int PointerId = 0;
    glm::vec2 Position{0.0f};       // window pixels, top left origin, y down: where it is now
    glm::vec2 CanvasPosition{0.0f}; // the same in canvas pixels (top left origin, y down)
    glm::vec2 PressPosition{0.0f};  // window pixels where the press began
    Ref<GameObject> PressedObject;  // the object that took the press (the handler)
    Ref<GameObject> HitObject;      // the element under the pointer at the press
    // On release: the object that would take a press here now (empty over nothing). A click is
    // a release whose ReleasedOver is the object that took the press.
    Ref<GameObject> ReleasedOver;
    Ref<Canvas> EventCanvas;

    bool IsReleasedOverPressed() const { return PressedObject && ReleasedOver == PressedObject; }
};

} // namespace ls
