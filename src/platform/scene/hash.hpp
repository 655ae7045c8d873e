#pragma once
// FNV-1a, 64 bits: the one quick hash of bytes the game keeps (content, the program, a font), for
// telling whether something changed, never for keeping anything secret.

#include <cstdint>
#include <string_view>

namespace ls {

inline constexpr uint64_t kHashStart = 14695981039346656037ull;

// `h` with `bytes` hashed into it; start from kHashStart.
inline constexpr uint64_t HashBytes(uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace ls
