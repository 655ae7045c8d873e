// Tween step and creation costs. Allocations are counted with a replaced global operator new;
// "allocs" is per benchmark iteration (a whole frame, or a batch of creations).
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween.hpp"

namespace {

constexpr float Frame = 0.016f;

// Holds the floats the float tweens drive.
class FloatBank : public ls::Component {
    LS_OBJECT_INLINE(FloatBank, ls::Component, "BenchFloatBank")
public:
    std::vector<float> Values;
};

void ReportPerTween(benchmark::State& state, long tweensPerIteration, long allocations) {
    state.counters["per_tween"] =
        benchmark::Counter(double(state.iterations()) * double(tweensPerIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = double(allocations) / double(state.iterations());
}

// 100,000 float tweens, OutQuad, through the pointer form. range(0) owners share the floats:
// with 1 every liveness check hits the same object slot, with 1000 they spread over the table.
void BM_StepFloatTweens(benchmark::State& state) {
    const int count = int(state.range(1));
    const int owners = int(state.range(0));
    ls::World world;
    auto& tweens = world.AddSystem<ls::TweenSystem>();
    std::vector<FloatBank*> banks;
    for (int o = 0; o < owners; ++o) {
        auto& bank = world.CreateGameObject("bank").AddComponent<FloatBank>();
        bank.Values.assign(size_t(count / owners), 0.0f);
        banks.push_back(&bank);
    }
    for (int i = 0; i < count; ++i) {
        FloatBank& bank = *banks[size_t(i % owners)];
        tweens.Float(bank, &bank.Values[size_t(i / owners)], 1.0f, 1000.0f).SetLoops(-1);
    }
    world.Step(Frame); // starts them all: reads the start values
    long before = bench::Allocations();
    for (auto _ : state)
        world.Step(Frame);
    ReportPerTween(state, count, bench::Allocations() - before);
    benchmark::DoNotOptimize(banks.front()->Values.data());
}
BENCHMARK(BM_StepFloatTweens)
    ->Args({1, 100000})
    ->Args({1000, 100000})
    ->Args({1, 10000})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::Min);

// The floor: the same arithmetic over plain arrays, no liveness, no flags.
void BM_PlainArrayLoop(benchmark::State& state) {
    const size_t count = 100000;
    std::vector<float> elapsed(count, 0.0f), start(count, 0.0f), change(count, 1.0f),
        out(count, 0.0f);
    const float inv = 1.0f / 1000.0f;
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            float t = elapsed[i] + Frame;
            elapsed[i] = t;
            float p = t * inv;
            out[i] = start[i] + change[i] * (p * (2.0f - p));
        }
        benchmark::ClobberMemory();
    }
    ReportPerTween(state, long(count), 0);
}
BENCHMARK(BM_PlainArrayLoop)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", bench::Min);

// 10,000 position tweens, one per root transform: range(0) 0 = local, 1 = world position.
void BM_StepPositionTweens(benchmark::State& state) {
    const int count = 10000;
    const bool worldSpace = state.range(0) == 1;
    ls::World world;
    auto& tweens = world.AddSystem<ls::TweenSystem>();
    for (int i = 0; i < count; ++i) {
        ls::Transform& t = world.CreateGameObject("mover").GetTransform();
        glm::vec3 end(float(i), 1.0f, 2.0f);
        (worldSpace ? tweens.Move(t, end, 1000.0f) : tweens.LocalMove(t, end, 1000.0f))
            .SetLoops(-1);
    }
    world.Step(Frame);
    long before = bench::Allocations();
    for (auto _ : state)
        world.Step(Frame);
    ReportPerTween(state, count, bench::Allocations() - before);
}
BENCHMARK(BM_StepPositionTweens)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::Min);

// Creating tweens through Tweens:: (the current World's system), in batches; the batch is
// killed outside the timing. range(0): 0 = a bare float tween, 1 = a scale tween with ease,
// loops, delay, unscaled and a small completion callback.
void BM_CreateTween(benchmark::State& state) {
    const int batch = 1024;
    const bool dressed = state.range(0) == 1;
    ls::World world;
    auto& tweens = world.AddSystem<ls::TweenSystem>();
    auto& bank = world.CreateGameObject("bank").AddComponent<FloatBank>();
    bank.Values.assign(batch, 0.0f);
    ls::Transform& t = bank.GetTransform();
    int completions = 0;
    auto makeBatch = [&] {
        for (int i = 0; i < batch; ++i) {
            if (dressed)
                ls::Tweens::LocalScale(t, glm::vec3(1.2f), 0.09f)
                    .SetEase(ls::Ease::OutBack)
                    .SetLoops(2, ls::LoopType::Yoyo)
                    .SetDelay(0.1f)
                    .SetUnscaled()
                    .OnComplete([&completions] { ++completions; });
            else
                ls::Tweens::Float(bank, &bank.Values[size_t(i)], 1.0f, 1.0f);
        }
    };
    makeBatch(); // grow the storage once
    tweens.KillAll();
    long allocations = 0;
    for (auto _ : state) {
        long before = bench::Allocations();
        makeBatch();
        allocations += bench::Allocations() - before;
        state.PauseTiming();
        tweens.KillAll();
        state.ResumeTiming();
    }
    ReportPerTween(state, batch, allocations);
}
BENCHMARK(BM_CreateTween)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::Min);

} // namespace

BENCHMARK_MAIN();
