// Path follower cost: followers advancing on a 60-segment street path, alone (Advance) and
// through the World's frame (Update). "per_follower" is per follower per frame.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.hpp"
#include "platform/path/path.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/world.hpp"

namespace {

constexpr float Frame = 0.016f;

// About 240 units of footpath with a gentle weave, 61 points: 60 segments.
std::vector<glm::vec3> StreetPoints() {
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 60; ++i)
        points.push_back(
            {3.0f * std::sin(float(i) * 0.4f), 0.0f, 4.0f * float(i) + (i % 3 ? 0.0f : 1.5f)});
    return points;
}

struct Street {
    ls::World World;
    ls::Path* Path = nullptr;
    std::vector<ls::PathFollower*> Followers;

    explicit Street(int count) {
        Path = &World.CreateGameObject("path").AddComponent<ls::Path>();
        Path->SetPoints(StreetPoints());
        for (int i = 0; i < count; ++i) {
            auto& f = World.CreateGameObject("runner").AddComponent<ls::PathFollower>();
            f.Path = Path;
            f.FollowSpeed = 6.0f + float(i % 7); // running speeds, spread out
            f.Offset = {0.5f, 0.0f};
            Followers.push_back(&f);
        }
        World.Step(Frame); // starts them: first placement
        for (size_t i = 0; i < Followers.size(); ++i)
            Followers[i]->SetPercent(double(i % 100) / 100.0);
    }
    // Runners that arrived start over, so every frame measures a moving follower.
    void Rewind() {
        for (ls::PathFollower* f : Followers)
            if (f->GetPercent() >= 1) f->SetPercent(0);
    }
};

void Report(benchmark::State& state, long followers, long allocations) {
    state.counters["per_follower"] =
        benchmark::Counter(double(state.iterations()) * double(followers),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = double(allocations) / double(state.iterations());
}

void BM_FollowerAdvance(benchmark::State& state) {
    Street street(int(state.range(0)));
    long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        for (ls::PathFollower* f : street.Followers)
            f->Advance(Frame);
        if (++frames % 64 == 0) street.Rewind();
    }
    Report(state, long(street.Followers.size()), bench::Allocations() - before);
}
BENCHMARK(BM_FollowerAdvance)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::Min);

// The same through World::Step: Update calls, guarded, plus the frame's own phases.
void BM_FollowerFrame(benchmark::State& state) {
    Street street(int(state.range(0)));
    long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        street.World.Step(Frame);
        if (++frames % 64 == 0) street.Rewind();
    }
    Report(state, long(street.Followers.size()), bench::Allocations() - before);
}
BENCHMARK(BM_FollowerFrame)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::Min);

// Building the arc-length table of the 60-segment path (paths rebuild it when moved).
void BM_PathRebuild(benchmark::State& state) {
    ls::World world;
    auto& path = world.CreateGameObject("path").AddComponent<ls::Path>();
    path.SetPoints(StreetPoints());
    float x = 0;
    for (auto _ : state) {
        path.GetTransform().SetPosition({x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(path.Length());
    }
}
BENCHMARK(BM_PathRebuild)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", bench::Min);

// The two lookups a follower step makes, alone: distance to percent, and the curve point.
void BM_PathLookups(benchmark::State& state) {
    ls::World world;
    auto& path = world.CreateGameObject("path").AddComponent<ls::Path>();
    path.SetPoints(StreetPoints());
    const double length = path.Length();
    const bool evaluate = state.range(0) == 1;
    std::vector<double> arcs;
    for (int i = 0; i < 1000; ++i)
        arcs.push_back(length * (i + 0.5) / 1000.0);
    for (auto _ : state) {
        int hint = 0;
        for (double arc : arcs) {
            if (evaluate)
                benchmark::DoNotOptimize(path.Evaluate(arc / length));
            else
                benchmark::DoNotOptimize(path.PercentAt(arc, hint));
        }
    }
    state.counters["per_lookup"] =
        benchmark::Counter(double(state.iterations()) * 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathLookups)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::Min);

} // namespace

BENCHMARK_MAIN();
