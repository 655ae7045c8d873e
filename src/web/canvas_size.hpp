#pragma once
// How many pixels the canvas draws: its size on the page times the device pixel ratio, scaled
// down where that would exceed a pixel budget (software WebGL and small phone GPUs are bound by
// fill rate). Plain C++ so it is tested natively.

#include <glm/vec2.hpp>

namespace ls::web {

// 1080 x 1920, the HUD's reference resolution: more pixels than that show nothing new.
inline constexpr double DefaultPixelBudget = 1080.0 * 1920.0;

struct CanvasSize {
    glm::ivec2 Drawable{1, 1}; // pixels the canvas renders, at least 1 x 1
    double Scale = 1.0;        // drawable pixels per CSS pixel
};

// `cssWidth` x `cssHeight` is the canvas on the page in CSS pixels; `devicePixelRatio` as the
// browser reports it (non-finite or non-positive values count as 1).
CanvasSize ComputeCanvasSize(double cssWidth, double cssHeight, double devicePixelRatio,
                             double pixelBudget = DefaultPixelBudget);

} // namespace ls::web
