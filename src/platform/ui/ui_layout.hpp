#pragma once
// UI layout: the placement of every active element of a canvas, in draw order. Pointer routing,
// the UI gather and element look-ups all use this one walk, so what is hit is what is drawn.

#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/game_object.hpp"

namespace ls {

class Canvas;

struct UiElement {
    GameObject* Object = nullptr;
    glm::mat3 ToCanvas{1.0f}; // element space (pivot at 0, y up) -> canvas pixels (y down)
    glm::vec2 Min{0.0f};      // the rectangle in element space
    glm::vec2 Max{0.0f};
    int Depth = 0; // 0 for the canvas's direct children

    glm::vec2 Center() const;  // canvas pixels
    glm::vec2 Size() const;    // canvas pixels, after scale
    float Rotation() const;    // degrees, clockwise on screen
    float Scale() const;       // vertical scale, for font sizes
    bool IsDegenerate() const; // a zero scale somewhere up the chain: takes no presses
    bool Contains(glm::vec2 canvasPoint) const;
};

// Calls `fn` for every element of the canvas that is active in the hierarchy, parents before
// children, siblings in order (back to front). Returning false from `fn` skips that element's
// children. The canvas object itself is not an element. `fn` must not change the hierarchy.
void ForEachUiElement(const Canvas& canvas, const std::function<bool(const UiElement&)>& fn);

// The world's active top-level canvases (no Canvas above them) in draw order: SortOrder, then
// scene order.
std::vector<Canvas*> CanvasesInDrawOrder(World& world);

} // namespace ls
