/*
 * Limits an image's fill on assignment; clamp alone would pass NaN through.
 */
#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>

namespace ls {

void Image::SetFillAmount(float f) {
    FillAmount = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

} // namespace ls
