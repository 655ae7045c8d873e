// How cheap the two things game code does everywhere are: reading a manager's Instance (also
// every physics step) and raising a game event.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/singleton.hpp"
#include "platform/scene/event.hpp"
#include "platform/scene/world.hpp"

namespace {

using ls::Component;
using ls::Event;
using ls::GameObject;
using ls::World;

class BenchManager : public BrindleSDK::Singleton<BenchManager> {
    LS_OBJECT_INLINE(BenchManager, BrindleSDK::Singleton<BenchManager>, "BenchManager")
};

class Filler : public Component {
    LS_OBJECT_INLINE(Filler, Component, "BenchFiller")
};

class OtherFiller : public Component {
    LS_OBJECT_INLINE(OtherFiller, Component, "BenchOtherFiller")
};

// Instance() with the manager live among 1,000 active components of other types.
void BM_SingletonInstance(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    for (int i = 0; i < 500; ++i) {
        GameObject& go = world.CreateGameObject("filler");
        go.AddComponent<Filler>();
        go.AddComponent<OtherFiller>();
    }
    world.CreateGameObject("manager").AddComponent<BenchManager>();
    for (auto _ : state) {
        BenchManager* m = BenchManager::Instance();
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_SingletonInstance);

class Listener {
public:
    void OnEvent() { ++Calls; }
    long Calls = 0;
};

// A raise through the game's event type: the handler list is snapshotted and every handler
// runs through the guarded call.
void BM_EventRaise(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    ls::Event<> event;
    std::vector<Listener> listeners(size_t(state.range(0)));
    for (auto& l : listeners)
        event.Subscribe(&l, &Listener::OnEvent);
    for (auto _ : state)
        event.Raise();
    benchmark::DoNotOptimize(listeners.data());
    state.SetLabel(std::to_string(state.range(0)) + " handlers");
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

} // namespace

BENCHMARK_MAIN();
