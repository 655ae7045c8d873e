#pragma once
// Easing curves by name, so content and config can author them as strings ("OutBack").
//
// These are Penner's standard equations on normalised time t in [0,1], returning 0 at t=0 and 1
// at t=1 (Back and Elastic overshoot in between). The constants are the usual ones:
//   Back:    overshoot s = 1.70158; InOutBack scales it by 1.525.
//   Elastic: amplitude 1; period 0.3 for In/Out, 0.45 (= 0.3 * 1.5) for InOut.
//   Bounce:  the four-segment curve with 7.5625 and 2.75.
//   Expo:    exactly 0 at t=0 and 1 at t=1 (Penner special-cases the ends).
// Evaluate clamps t to [0,1] and gives exactly 0 and 1 at the ends.

#include <cstdint>

#include "platform/scene/reflect.hpp"

namespace ls {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for t in [0,1].
float Evaluate(Ease ease, float t);

} // namespace ls

LS_ENUM_NAMES(ls::Ease, {ls::Ease::Linear, "Linear"}, {ls::Ease::InSine, "InSine"},
              {ls::Ease::OutSine, "OutSine"}, {ls::Ease::InOutSine, "InOutSine"},
              {ls::Ease::InQuad, "InQuad"}, {ls::Ease::OutQuad, "OutQuad"},
              {ls::Ease::InOutQuad, "InOutQuad"}, {ls::Ease::InCubic, "InCubic"},
              {ls::Ease::OutCubic, "OutCubic"}, {ls::Ease::InOutCubic, "InOutCubic"},
              {ls::Ease::InQuart, "InQuart"}, {ls::Ease::OutQuart, "OutQuart"},
              {ls::Ease::InOutQuart, "InOutQuart"}, {ls::Ease::InQuint, "InQuint"},
              {ls::Ease::OutQuint, "OutQuint"}, {ls::Ease::InOutQuint, "InOutQuint"},
              {ls::Ease::InExpo, "InExpo"}, {ls::Ease::OutExpo, "OutExpo"},
              {ls::Ease::InOutExpo, "InOutExpo"}, {ls::Ease::InCirc, "InCirc"},
              {ls::Ease::OutCirc, "OutCirc"}, {ls::Ease::InOutCirc, "InOutCirc"},
              {ls::Ease::InElastic, "InElastic"}, {ls::Ease::OutElastic, "OutElastic"},
              {ls::Ease::InOutElastic, "InOutElastic"}, {ls::Ease::InBack, "InBack"},
              {ls::Ease::OutBack, "OutBack"}, {ls::Ease::InOutBack, "InOutBack"},
              {ls::Ease::InBounce, "InBounce"}, {ls::Ease::OutBounce, "OutBounce"},
              {ls::Ease::InOutBounce, "InOutBounce"});
