// The cost of a frame of the real game, headless, on level 1 of content/:
//   BM_LevelFrame        World::Step while the built-in player runs level 1 (its decisions are
//                        not timed); median_us is the median frame, the time column the mean
//   BM_ComponentLoops    a World with the same tree of transforms and mesh renderers as that
//                        level and nothing else: what the frame's component loops cost alone
//   BM_Gather            filling the render frame from that level (what a drawn frame adds)
//   BM_LevelLoad         a restart: the level's templates instantiated again
//   BM_ContentLoad       reading and checking the whole content directory, as at start-up
//   BM_Raise*            a raise to 10 handlers that are components (through a member function
//                        pointer, and by name as the game subscribes), and the plain loop over
//                        std::function it should stay close to; ...AgainstStdFunction times
//                        both over the same handlers and reports their ratio (Mixed: handlers
//                        of two classes in turn, so none shares its function with the next)
//   BM_PositionTweens    10,000 position tweens stepped through World::Step
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.hpp"
#include "core/game_manager.hpp"
#include "game_level.hpp"
#include "platform/render/render.hpp"
#include "platform/scene/event.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween.hpp"

namespace {

using bench::Game;
using bench::kFrame;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_LevelFrame(benchmark::State& state) {
    Game game(false);
    if (!game.Ok() || !game.StartLevel()) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        // The built-in player decides outside the clock: the row is World::Step alone.
        state.PauseTiming();
        game.Player.Act(*game.World);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        game.World->Step(bench::kFrame);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    state.counters["median_us"] = Median(frames);
}
// 10 s of play: long enough to cross the level, short enough to stay in it.
BENCHMARK(BM_LevelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The level's tree of objects, copied with only its transforms and mesh renderers.
void CopyTree(const ls::Transform& from, ls::World& to, ls::Transform* parent, int& meshes) {
    ls::GameObject& go = to.CreateGameObject("copy", parent);
    go.SetActive(from.GetGameObject().ActiveSelf());
    if (from.GetGameObject().GetComponent<ls::MeshRenderer>()) {
        go.AddComponent<ls::MeshRenderer>();
        ++meshes;
    }
    for (const ls::Transform* child : from.Children())
        CopyTree(*child, to, &go.GetTransform(), meshes);
}

int CountTransforms(const ls::Transform& t) {
    int n = 1;
    for (const ls::Transform* child : t.Children())
        n += CountTransforms(*child);
    return n;
}

void BM_ComponentLoops(benchmark::State& state) {
    Game game(false);
    if (!game.Ok() || !game.StartLevel()) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    ls::World bare;
    int meshes = 0, transforms = 0;
    for (const ls::GameObject* root : game.World->Roots()) {
        CopyTree(root->GetTransform(), bare, nullptr, meshes);
        transforms += CountTransforms(root->GetTransform());
    }
    bare.Step(kFrame);
    for (auto _ : state)
        bare.Step(kFrame);
    state.counters["transforms"] = transforms;
    state.counters["mesh_renderers"] = meshes;
    game.World->MakeCurrent();
}
BENCHMARK(BM_ComponentLoops)->Unit(benchmark::kMicrosecond);

void BM_Gather(benchmark::State& state) {
    Game game(true);
    if (!game.Ok() || !game.StartLevel()) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    auto& gather = *game.World->GetSystem<ls::RenderGather>();
    const long before = bench::Allocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(gather.Gather(*game.World).meshes.data());
    state.counters["meshes"] = double(gather.Frame().meshes.size());
    state.counters["allocs"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_Gather)->Unit(benchmark::kMicrosecond);

void BM_LevelLoad(benchmark::State& state) {
    Game game(false);
    if (!game.Ok() || !game.StartLevel()) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    std::vector<double> loads;
    for (auto _ : state) {
        auto manager = BrindleSDK::GameManager::Instance();
        if (!manager) {
            state.SkipWithError("no game manager");
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        manager->RestartLevel();
        const auto t1 = std::chrono::steady_clock::now();
        loads.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.PauseTiming();
        game.World->Step(kFrame); // the old level goes at the end of this frame
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(loads);
}
BENCHMARK(BM_LevelLoad)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ContentLoad(benchmark::State& state) {
    bench::Content(); // the types registered
    for (auto _ : state) {
        ls::ContentLibrary library;
        if (!library.Load(LASTSEAT_CONTENT_DIR)) {
            state.SkipWithError(library.Errors().front().ToString().c_str());
            return;
        }
        benchmark::DoNotOptimize(library.Templates().size());
    }
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);

class Handler : public ls::Component {
    LS_OBJECT_INLINE(Handler, ls::Component, "BenchHandler")
public:
    void OnEvent() { ++Calls; }
    long Calls = 0;
};

void BM_RaiseToComponents(benchmark::State& state) {
    ls::World world;
    ls::Event<> event;
    std::vector<Handler*> handlers;
    for (int i = 0; i < 10; ++i) {
        handlers.push_back(&world.CreateGameObject("handler").AddComponent<Handler>());
        event.Subscribe(handlers.back(), &Handler::OnEvent);
    }
    for (auto _ : state)
        event.Raise();
    benchmark::DoNotOptimize(handlers.front()->Calls);
}
BENCHMARK(BM_RaiseToComponents);

// The same handlers subscribed by name (Subscribe<&Handler::OnEvent>), as the game's are.
void BM_RaiseToComponentsByName(benchmark::State& state) {
    ls::World world;
    ls::Event<> event;
    std::vector<Handler*> handlers;
    for (int i = 0; i < 10; ++i) {
        handlers.push_back(&world.CreateGameObject("handler").AddComponent<Handler>());
        event.Subscribe<&Handler::OnEvent>(handlers.back());
    }
    for (auto _ : state)
        event.Raise();
    benchmark::DoNotOptimize(handlers.front()->Calls);
}
BENCHMARK(BM_RaiseToComponentsByName);

void BM_RaiseStdFunctionLoop(benchmark::State& state) {
    ls::World world;
    std::vector<std::function<void()>> listeners;
    std::vector<Handler*> handlers;
    for (int i = 0; i < 10; ++i) {
        Handler* h = &world.CreateGameObject("handler").AddComponent<Handler>();
        handlers.push_back(h);
        listeners.push_back([h] { h->OnEvent(); });
    }
    for (auto _ : state)
        for (const auto& fn : listeners)
            fn();
    benchmark::DoNotOptimize(handlers.front()->Calls);
}
BENCHMARK(BM_RaiseStdFunctionLoop);

class OtherHandler : public ls::Component {
    LS_OBJECT_INLINE(OtherHandler, ls::Component, "BenchOtherHandler")
public:
    void OnEvent() { Calls += 2; }
    long Calls = 0;
};

// The raise and the std::function loop over the very same ten handlers, timed in turns within
// each iteration: where the objects happen to lie in memory is the same for both, so the ratio
// counter compares like with like. With `mixed`, the handlers alternate between two classes, so
// no two handlers in a row share a function.
template <bool mixed> void RaiseAgainstStdFunction(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 1000;
    ls::World world;
    ls::Event<> event;
    std::vector<std::function<void()>> listeners;
    long* firstCalls = nullptr;
    for (int i = 0; i < 10; ++i) {
        ls::GameObject& go = world.CreateGameObject("handler");
        if (mixed && i % 2 == 1) {
            auto* h = &go.AddComponent<OtherHandler>();
            event.Subscribe<&OtherHandler::OnEvent>(h);
            listeners.push_back([h] { h->OnEvent(); });
        } else {
            auto* h = &go.AddComponent<Handler>();
            if (!firstCalls) firstCalls = &h->Calls;
            event.Subscribe<&Handler::OnEvent>(h);
            listeners.push_back([h] { h->OnEvent(); });
        }
    }
    std::vector<double> raise, loop;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int r = 0; r < kRounds; ++r) {
            event.Raise();
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int r = 0; r < kRounds; ++r) {
            for (const auto& fn : listeners)
                fn();
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        raise.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kRounds);
        loop.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / kRounds);
    }
    benchmark::DoNotOptimize(*firstCalls);
    state.counters["raise_ns"] = Median(raise);
    state.counters["std_function_ns"] = Median(loop);
    state.counters["ratio"] = Median(raise) / std::max(Median(loop), 1e-9);
}
void BM_RaiseByNameAgainstStdFunction(benchmark::State& state) {
    RaiseAgainstStdFunction<false>(state);
}
BENCHMARK(BM_RaiseByNameAgainstStdFunction);
void BM_RaiseMixedAgainstStdFunction(benchmark::State& state) {
    RaiseAgainstStdFunction<true>(state);
}
BENCHMARK(BM_RaiseMixedAgainstStdFunction);

void BM_PositionTweens(benchmark::State& state) {
    const int count = 10000;
    ls::World world;
    auto& tweens = world.AddSystem<ls::TweenSystem>();
    for (int i = 0; i < count; ++i) {
        ls::Transform& t = world.CreateGameObject("mover").GetTransform();
        tweens.LocalMove(t, glm::vec3(float(i), 1.0f, 2.0f), 1000.0f).SetLoops(-1);
    }
    world.Step(kFrame);
    for (auto _ : state)
        world.Step(kFrame);
    state.counters["per_tween"] =
        benchmark::Counter(double(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PositionTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
