#pragma once
// Seeded, platform-independent random numbers (PCG32), so a headless run with the same seed
// gives the same trace everywhere.

#include <cstdint>

namespace ls {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();

    int Range(int minInclusive, int maxExclusive);       // [a, b); a when b <= a
    float Range(float minInclusive, float maxInclusive); // [a, b]
    float Value();                                       // [0, 1]

private:
    uint64_t m_state = 0;
    uint64_t m_inc = 0;
};

} // namespace ls
