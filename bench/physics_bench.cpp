// Physics step and ray cast costs on street-like scenes: still props and zones with a few hundred
// runners and cars moving, then ten thousand colliders all on the move. "allocs" is per step.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/scene.hpp"

namespace {

struct Mover {
    ls::Transform* Transform;
    glm::vec3 Velocity;
};

// A street 300 long and 40 wide: still boxes (buildings, kerbs, props) and trigger zones
// (pick-ups, stop lines), and moving capsules (runners, triggers) and boxes (cars, solid).
class Street {
public:
    Street(int still, int moving, float length = 300.0f, float width = 40.0f)
        : m_physics(m_world.AddSystem<ls::PhysicsWorld>()) {
        ls::Random& random = m_world.GetRandom();
        for (int i = 0; i < still; ++i) {
            ls::GameObject& go = m_world.CreateGameObject("still");
            go.SetActive(false); // fields first, as content does
            go.GetTransform().SetPosition(
                {random.Range(-width / 2, width / 2), 0.5f, random.Range(0.0f, length)});
            if (i % 4 == 0) {
                auto& zone = go.AddComponent<ls::BoxCollider>();
                zone.IsTrigger = true;
                zone.Size = {2, 1, 0.5f};
            } else {
                go.AddComponent<ls::BoxCollider>().Size = {random.Range(1.0f, 4.0f), 3,
                                                           random.Range(1.0f, 4.0f)};
            }
            go.SetActive(true);
        }
        for (int i = 0; i < moving; ++i) {
            ls::GameObject& go = m_world.CreateGameObject("mover");
            go.SetActive(false);
            go.SetLayer(i % 2 ? 8 : 9);
            go.GetTransform().SetPosition(
                {random.Range(-width / 2, width / 2), 0.9f, random.Range(0.0f, length)});
            glm::vec3 velocity;
            if (i % 2) {
                auto& body = go.AddComponent<ls::CapsuleCollider>();
                body.IsTrigger = true;
                body.Radius = 0.3f;
                body.Height = 1.8f;
                velocity = {0, 0, random.Range(4.0f, 9.0f)};
            } else {
                go.AddComponent<ls::BoxCollider>().Size = {2, 1.5f, 4};
                velocity = {random.Range(-8.0f, 8.0f), 0, random.Range(-2.0f, 2.0f)};
            }
            go.SetActive(true);
            m_movers.push_back({&go.GetTransform(), velocity});
        }
        m_length = length;
        m_width = width;
        Step(); // the first step builds every pair
    }

    void Move(float dt) {
        for (Mover& m : m_movers) {
            glm::vec3 p = m.Transform->GetPosition() + m.Velocity * dt;
            // Wrap around the street so the density stays the same.
            if (p.z > m_length) p.z -= m_length;
            if (p.z < 0) p.z += m_length;
            if (p.x > m_width / 2) p.x -= m_width;
            if (p.x < -m_width / 2) p.x += m_width;
            m.Transform->SetPosition(p);
        }
    }
    void Step() { m_physics.OnPhysicsStep(m_world, 0.02f); }

    ls::PhysicsWorld& Physics() { return m_physics; }
    const std::vector<Mover>& Movers() const { return m_movers; }

private:
    ls::World m_world;
    ls::PhysicsWorld& m_physics;
    std::vector<Mover> m_movers;
    float m_length = 0, m_width = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Street street(int(state.range(0)), int(state.range(1)),
                  state.range(1) > 1000 ? 1000.0f : 300.0f, state.range(1) > 1000 ? 200.0f : 40.0f);
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        street.Move(0.02f);
        long before = bench::Allocations();
        state.ResumeTiming();
        street.Step();
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs"] = double(allocations) / double(state.iterations());
    state.counters["overlaps"] = street.Physics().OverlapCount();
}
BENCHMARK(BM_PhysicsStep)
    ->Args({2000, 200})
    ->Args({0, 10000})
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"still", "moving"})
    ->ComputeStatistics("min", bench::Min);

// 1,000 look-ahead rays, as cars cast them: 10 units ahead of each mover, one layer.
void BM_Raycasts(benchmark::State& state) {
    Street street(2000, 200);
    for (int i = 0; i < 50; ++i) { // a second of play: the tree settles as it does in a level
        street.Move(0.02f);
        street.Step();
    }
    std::vector<glm::vec3> origins, directions;
    for (int i = 0; i < 1000; ++i) {
        const Mover& m = street.Movers()[size_t(i) % street.Movers().size()];
        origins.push_back(m.Transform->GetPosition() + glm::vec3(0, 0, 0.01f * float(i)));
        directions.push_back(i % 2 ? glm::vec3(0, 0, 1)
                                   : glm::vec3(std::sin(float(i)), 0, std::cos(float(i))));
    }
    long hits = 0;
    long before = bench::Allocations();
    for (auto _ : state) {
        for (size_t i = 0; i < origins.size(); ++i) {
            ls::RaycastHit hit;
            hits += street.Physics().Raycast(origins[i], directions[i], 10.0f,
                                             ls::LayerBit(8) | ls::LayerBit(0), &hit);
        }
    }
    state.counters["hits_per_1000"] = double(hits) / double(state.iterations());
    state.counters["allocs"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_Raycasts)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::Min);

} // namespace

BENCHMARK_MAIN();
