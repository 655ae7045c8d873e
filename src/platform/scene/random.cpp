/*
 * Steps a 64-bit state and scrambles its old value into 32 bits. Value and both Range forms build
 * on NextU32, so the same seed and the same order of calls give the same results.
 */
#include "platform/scene/random.hpp"

#include <algorithm>

namespace ls {

void Random::Seed(uint64_t seed) {
    m_state = 0;
    m_inc = (seed << 1u) | 1u;
    NextU32();
    m_state += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the span may not fit an int: from -2000000000 to 2000000000 it is
    // 4000000000.
    auto span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Lemire's multiply-shift: unbiased enough for game use and branch-free.
    uint64_t scaled = uint64_t(NextU32()) * span;
    return int(int64_t(minInclusive) + int64_t(scaled >> 32));
}

float Random::Value() {
    return float(double(NextU32()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding can step just past an end (a draw of 1 on [-0.3, 0.9] gives 0.90000004).
    float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    return std::clamp(v, lo, hi);
}

} // namespace ls
