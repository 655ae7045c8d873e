/*
 * Applies one scale to both axes, so the picture keeps its shape when the pixel budget forces a
 * smaller drawing.
 */
#include "web/canvas_size.hpp"

#include <algorithm>
#include <cmath>

namespace ls::web {

CanvasSize ComputeCanvasSize(double cssWidth, double cssHeight, double devicePixelRatio,
                             double pixelBudget) {
    auto sane = [](double v, double fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
    const double w = sane(cssWidth, 1.0);
    const double h = sane(cssHeight, 1.0);
    double scale = sane(devicePixelRatio, 1.0);
    const double budget = sane(pixelBudget, DefaultPixelBudget);
    // Pixel count grows with the square of the scale, hence the root: 1000 x 2000 at ratio 2 would
    // need 8,000,000 pixels, so the scale drops to about 1.018.
    if (w * h * scale * scale > budget) scale = std::sqrt(budget / (w * h));
    CanvasSize out;
    out.Scale = scale;
    out.Drawable = {std::max(1, int(std::floor(w * scale))),
                    std::max(1, int(std::floor(h * scale)))};
    return out;
}

} // namespace ls::web
