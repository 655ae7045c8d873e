// Every curve against Penner's equations at sample points, and the names content uses.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/tween/ease.hpp"

namespace {

using ls::Ease;

// Returns a pointer into the static name table, or null if no entry matches exactly, case
// included. The loop must bind by reference: with a copy the returned address would dangle.
const Ease* EaseByName(const char* name) {
    for (const auto& e : ls::EnumNames<Ease>::Entries)
        if (std::strcmp(e.Name, name) == 0) return &e.Value;
    return nullptr;
}

// Values worked out from Penner's original (t, b, c, d) equations with b = 0, c = 1, d = 1.
struct Sample {
    // The curve is given by its text and not by the enum value, so the samples check the names as
    // well.
    const char* Name;
    float T;
    // Rounded to six decimals. Back and elastic curves leave the range 0 to 1 on purpose, as
    // OutElastic does with 1.25 at 0.1.
    float Expected;
};
// Five points for each curve, none of them an end point. Most rows can be checked against each
// other: an Out curve is its In curve turned round, so OutQuad at 0.7 is 1 - 0.3 * 0.3 = 0.91, and
// InOutQuad at 0.3 is half of InQuad at 0.6, 0.36 / 2 = 0.18. InOutBack and InOutElastic do not
// follow the halving rule, as they use constants of their own. A new curve needs its rows added
// here by hand, since nothing compares this table with the enum.
const Sample Samples[] = {
    {"Linear", 0.1f, 0.100000f},       {"Linear", 0.3f, 0.300000f},
    {"Linear", 0.5f, 0.500000f},       {"Linear", 0.7f, 0.700000f},
    {"Linear", 0.9f, 0.900000f},       {"InSine", 0.1f, 0.012312f},
    {"InSine", 0.3f, 0.108993f},       {"InSine", 0.5f, 0.292893f},
    {"InSine", 0.7f, 0.546010f},       {"InSine", 0.9f, 0.843566f},
    {"OutSine", 0.1f, 0.156434f},      {"OutSine", 0.3f, 0.453990f},
    {"OutSine", 0.5f, 0.707107f},      {"OutSine", 0.7f, 0.891007f},
    {"OutSine", 0.9f, 0.987688f},      {"InOutSine", 0.1f, 0.024472f},
    {"InOutSine", 0.3f, 0.206107f},    {"InOutSine", 0.5f, 0.500000f},
    {"InOutSine", 0.7f, 0.793893f},    {"InOutSine", 0.9f, 0.975528f},
    {"InQuad", 0.1f, 0.010000f},       {"InQuad", 0.3f, 0.090000f},
    {"InQuad", 0.5f, 0.250000f},       {"InQuad", 0.7f, 0.490000f},
    {"InQuad", 0.9f, 0.810000f},       {"OutQuad", 0.1f, 0.190000f},
    {"OutQuad", 0.3f, 0.510000f},      {"OutQuad", 0.5f, 0.750000f},
    {"OutQuad", 0.7f, 0.910000f},      {"OutQuad", 0.9f, 0.990000f},
    {"InOutQuad", 0.1f, 0.020000f},    {"InOutQuad", 0.3f, 0.180000f},
    {"InOutQuad", 0.5f, 0.500000f},    {"InOutQuad", 0.7f, 0.820000f},
    {"InOutQuad", 0.9f, 0.980000f},    {"InCubic", 0.1f, 0.001000f},
    {"InCubic", 0.3f, 0.027000f},      {"InCubic", 0.5f, 0.125000f},
    {"InCubic", 0.7f, 0.343000f},      {"InCubic", 0.9f, 0.729000f},
    {"OutCubic", 0.1f, 0.271000f},     {"OutCubic", 0.3f, 0.657000f},
    {"OutCubic", 0.5f, 0.875000f},     {"OutCubic", 0.7f, 0.973000f},
    {"OutCubic", 0.9f, 0.999000f},     {"InOutCubic", 0.1f, 0.004000f},
    {"InOutCubic", 0.3f, 0.108000f},   {"InOutCubic", 0.5f, 0.500000f},
    {"InOutCubic", 0.7f, 0.892000f},   {"InOutCubic", 0.9f, 0.996000f},
    {"InQuart", 0.1f, 0.000100f},      {"InQuart", 0.3f, 0.008100f},
    {"InQuart", 0.5f, 0.062500f},      {"InQuart", 0.7f, 0.240100f},
    {"InQuart", 0.9f, 0.656100f},      {"OutQuart", 0.1f, 0.343900f},
    {"OutQuart", 0.3f, 0.759900f},     {"OutQuart", 0.5f, 0.937500f},
    {"OutQuart", 0.7f, 0.991900f},     {"OutQuart", 0.9f, 0.999900f},
    {"InOutQuart", 0.1f, 0.000800f},   {"InOutQuart", 0.3f, 0.064800f},
    {"InOutQuart", 0.5f, 0.500000f},   {"InOutQuart", 0.7f, 0.935200f},
    {"InOutQuart", 0.9f, 0.999200f},   {"InQuint", 0.1f, 0.000010f},
    {"InQuint", 0.3f, 0.002430f},      {"InQuint", 0.5f, 0.031250f},
    {"InQuint", 0.7f, 0.168070f},      {"InQuint", 0.9f, 0.590490f},
    {"OutQuint", 0.1f, 0.409510f},     {"OutQuint", 0.3f, 0.831930f},
    {"OutQuint", 0.5f, 0.968750f},     {"OutQuint", 0.7f, 0.997570f},
    {"OutQuint", 0.9f, 0.999990f},     {"InOutQuint", 0.1f, 0.000160f},
    {"InOutQuint", 0.3f, 0.038880f},   {"InOutQuint", 0.5f, 0.500000f},
    {"InOutQuint", 0.7f, 0.961120f},   {"InOutQuint", 0.9f, 0.999840f},
    {"InExpo", 0.1f, 0.001953f},       {"InExpo", 0.3f, 0.007812f},
    {"InExpo", 0.5f, 0.031250f},       {"InExpo", 0.7f, 0.125000f},
    {"InExpo", 0.9f, 0.500000f},       {"OutExpo", 0.1f, 0.500000f},
    {"OutExpo", 0.3f, 0.875000f},      {"OutExpo", 0.5f, 0.968750f},
    {"OutExpo", 0.7f, 0.992188f},      {"OutExpo", 0.9f, 0.998047f},
    {"InOutExpo", 0.1f, 0.001953f},    {"InOutExpo", 0.3f, 0.031250f},
    {"InOutExpo", 0.5f, 0.500000f},    {"InOutExpo", 0.7f, 0.968750f},
    {"InOutExpo", 0.9f, 0.998047f},    {"InCirc", 0.1f, 0.005013f},
    {"InCirc", 0.3f, 0.046061f},       {"InCirc", 0.5f, 0.133975f},
    {"InCirc", 0.7f, 0.285857f},       {"InCirc", 0.9f, 0.564110f},
    {"OutCirc", 0.1f, 0.435890f},      {"OutCirc", 0.3f, 0.714143f},
    {"OutCirc", 0.5f, 0.866025f},      {"OutCirc", 0.7f, 0.953939f},
    {"OutCirc", 0.9f, 0.994987f},      {"InOutCirc", 0.1f, 0.010102f},
    {"InOutCirc", 0.3f, 0.100000f},    {"InOutCirc", 0.5f, 0.500000f},
    {"InOutCirc", 0.7f, 0.900000f},    {"InOutCirc", 0.9f, 0.989898f},
    {"InElastic", 0.1f, 0.001953f},    {"InElastic", 0.3f, -0.003906f},
    {"InElastic", 0.5f, -0.015625f},   {"InElastic", 0.7f, 0.125000f},
    {"InElastic", 0.9f, -0.250000f},   {"OutElastic", 0.1f, 1.250000f},
    {"OutElastic", 0.3f, 0.875000f},   {"OutElastic", 0.5f, 1.015625f},
    {"OutElastic", 0.7f, 1.003906f},   {"OutElastic", 0.9f, 0.998047f},
    {"InOutElastic", 0.1f, 0.000339f}, {"InOutElastic", 0.3f, 0.023939f},
    {"InOutElastic", 0.5f, 0.500000f}, {"InOutElastic", 0.7f, 0.976061f},
    {"InOutElastic", 0.9f, 0.999661f}, {"InBack", 0.1f, -0.014314f},
    {"InBack", 0.3f, -0.080200f},      {"InBack", 0.5f, -0.087698f},
    {"InBack", 0.7f, 0.092868f},       {"InBack", 0.9f, 0.591172f},
    {"OutBack", 0.1f, 0.408828f},      {"OutBack", 0.3f, 0.907132f},
    {"OutBack", 0.5f, 1.087697f},      {"OutBack", 0.7f, 1.080200f},
    {"OutBack", 0.9f, 1.014314f},      {"InOutBack", 0.1f, -0.037519f},
    {"InOutBack", 0.3f, -0.078833f},   {"InOutBack", 0.5f, 0.500000f},
    {"InOutBack", 0.7f, 1.078833f},    {"InOutBack", 0.9f, 1.037519f},
    {"InBounce", 0.1f, 0.011875f},     {"InBounce", 0.3f, 0.069375f},
    {"InBounce", 0.5f, 0.234375f},     {"InBounce", 0.7f, 0.319375f},
    {"InBounce", 0.9f, 0.924375f},     {"OutBounce", 0.1f, 0.075625f},
    {"OutBounce", 0.3f, 0.680625f},    {"OutBounce", 0.5f, 0.765625f},
    {"OutBounce", 0.7f, 0.930625f},    {"OutBounce", 0.9f, 0.988125f},
    {"InOutBounce", 0.1f, 0.030000f},  {"InOutBounce", 0.3f, 0.045000f},
    {"InOutBounce", 0.5f, 0.500000f},  {"InOutBounce", 0.7f, 0.955000f},
    {"InOutBounce", 0.9f, 0.970000f},
};

TEST(Ease, MatchesPennerEquationsAtSamplePoints) {
    for (const Sample& s : Samples) {
        const Ease* ease = EaseByName(s.Name);
        // Fatal, because the pointer is dereferenced next; the message names the missing curve.
        ASSERT_NE(ease, nullptr) << "no curve is named " << s.Name;
        // The tolerance of 2e-5 covers the rounding of the table, at most about 5e-7, and leaves
        // the rest for float arithmetic inside the curve.
        EXPECT_NEAR(ls::Evaluate(*ease, s.T), s.Expected, 2e-5f) << s.Name << " at " << s.T;
    }
}

// Walks the name table and not the samples, so a curve that has a name but no sample rows is still
// checked at its ends.
TEST(Ease, EveryNamedCurveRunsExactlyFromZeroToOneAndClamps) {
    int named = 0;
    for (const auto& e : ls::EnumNames<Ease>::Entries) {
        // The running count doubles as the expected enum value. A gap, a repeated entry or two
        // swapped rows breaks the match at the first wrong position.
        EXPECT_EQ(int(e.Value), named) << e.Name << ": names must cover every curve in order";
        ++named;
        // Exact equality, without a tolerance. The bare exponential formula misses it: 2^(10 * (0
        // - 1)) is about 0.00098 and not 0, so such curves need their ends handled apart.
        EXPECT_EQ(ls::Evaluate(e.Value, 0.0f), 0.0f) << e.Name;
        EXPECT_EQ(ls::Evaluate(e.Value, 1.0f), 1.0f) << e.Name;
        // Input outside the range counts as the nearer end. Without that, InQuad would give 0.25
        // at -0.5 and 2.25 at 1.5. Limiting the result instead would be wrong, as it would cut off
        // the overshoot of the back and elastic curves.
        EXPECT_EQ(ls::Evaluate(e.Value, -0.5f), 0.0f) << e.Name;
        EXPECT_EQ(ls::Evaluate(e.Value, 1.5f), 1.0f) << e.Name;
    }
    // The loop alone would not notice names missing at the end of the table, so the count is
    // compared with the last enum value plus one. A curve added after InOutBounce has to replace
    // it here.
    EXPECT_EQ(named, int(Ease::InOutBounce) + 1);
}

} // namespace
