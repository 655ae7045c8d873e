#pragma once
// Shared by the benchmark programs (each is a single .cpp, so this is included once per program):
//   Allocations()  heap allocations so far, counted by the replaced global operator new below
//   Min            a "min" statistic for repeated runs: on a busy machine the fastest run is the
//                  one least disturbed, e.g. --benchmark_repetitions=10
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace bench {
inline long g_allocations = 0;
inline long Allocations() {
    return g_allocations;
}
inline double Min(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
} // namespace bench

// The replacements pair malloc with free on purpose; g++ sees operator new inlined into callers
// and mistakes that for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++bench::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++bench::g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
