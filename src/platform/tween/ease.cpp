/*
 * Turns a curve and a time fraction into an eased fraction, with no state. Evaluate answers both
 * ends itself, so its switch sees only fractions strictly between 0 and 1. The polynomial curves
 * are written out in place, while elastic and bounce each have one helper from which the other
 * directions are made by mirroring and halving.
 */
#include "platform/tween/ease.hpp"

#include <cmath>
#include <numbers>

namespace ls {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackS = 1.70158f;
constexpr float BackInOutS = BackS * 1.525f;
constexpr float ElasticPeriod = 0.3f;
constexpr float ElasticInOutPeriod = 0.45f;

// Four parabolas of equal steepness, each shifted to its own low point. The first reaches 1 at t =
// 1/2.75, because 7.5625 is 2.75 squared; the later ones dip to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Amplitude 1, so the phase shift s is period / 4.
float InElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / 4.0f;
    // From here t runs from -1 to 0, so the power of two grows the swing from about 0.001 to 1.
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * Pi) / period));
}

} // namespace

// The lower test is negated so that NaN gives 0 as well.
float Evaluate(Ease ease, float t) {
    // Exact ends for every curve, so a tween lands on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        if (t < 0.5f) return 2.0f * t * t;
        return -2.0f * t * t + 4.0f * t - 1.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        // Over the second half u runs from -1 to 0: t = 0.75 gives u = -0.5 and a result of
        // 0.9375.
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1.0f;
        // An even power loses the sign of u, so it is subtracted from 1; the odd powers keep it
        // and are added.
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 1.0f - 0.5f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
        return 0.5f * (2.0f - std::pow(2.0f, -20.0f * t + 10.0f));
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic:
        return InElastic(t, ElasticPeriod);
    case Ease::OutElastic:
        // An Out curve is its In curve mirrored in both time and value.
        return 1.0f - InElastic(1.0f - t, ElasticPeriod);
    case Ease::InOutElastic:
        if (t < 0.5f) return 0.5f * InElastic(2.0f * t, ElasticInOutPeriod);
        return 1.0f - 0.5f * InElastic(2.0f - 2.0f * t, ElasticInOutPeriod);
    case Ease::InBack:
        // Negative until t passes BackS / (BackS + 1), about 0.63, which is the pull back before
        // the move.
        return t * t * ((BackS + 1.0f) * t - BackS);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return u * u * ((BackS + 1.0f) * u + BackS) + 1.0f;
    }
    case Ease::InOutBack: {
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((BackInOutS + 1.0f) * u - BackInOutS));
        u -= 2.0f;
        return 0.5f * (u * u * ((BackInOutS + 1.0f) * u + BackInOutS) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then runs as linear.
    return t;
}

} // namespace ls
