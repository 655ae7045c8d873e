// One run of `lastseat balance` on a shipped level, as a worker plays it: a World of its own on
// content loaded and checked once, the level played by a policy until it is decided (or 90 s
// pass), and the World closed again. What a balance report costs is the number of runs times
// this.
//   BM_BalanceRun/L/P   level L of content/ played by policy P (0 idle, 1 hold, 2 careful) with
//                       seed 1; median_ms is the median run, start-up and teardown included
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/modes.hpp"
#include "app/session.hpp"
#include "tools/balance.hpp"

namespace {

namespace fs = std::filesystem;

ls::ContentLibrary* Library() {
    static ls::ContentLibrary* library = [] {
        auto* lib = new ls::ContentLibrary();
        std::string error;
        return lsapp::LoadContent(LASTSEAT_CONTENT_DIR, *lib, error) ? lib : nullptr;
    }();
    return library;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

const char* const kPolicies[] = {"idle", "hold", "careful"};

void BM_BalanceRun(benchmark::State& state) {
    ls::ContentLibrary* library = Library();
    if (!library) {
        state.SkipWithError("the content did not load");
        return;
    }
    lsapp::Options options;
    options.ContentDir = LASTSEAT_CONTENT_DIR;
    const lstools::Job job{int(state.range(0)), kPolicies[state.range(1)], 1};
    const fs::path dataDir = lsapp::BalanceScratchRoot() / "lastseat-bench-run";
    std::vector<double> runs;
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const lstools::RunResult result = lsapp::PlayBalanceJob(*library, options, job, dataDir);
        const auto t1 = std::chrono::steady_clock::now();
        runs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        frames = long(std::lround(result.EndedAt / options.Dt));
    }
    state.counters["median_ms"] = Median(runs);
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_BalanceRun)
    ->ArgsProduct({{1, 10, 20}, {0, 1, 2}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
