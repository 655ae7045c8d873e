// careful and best: the two policies that read the street before they run.
#include <algorithm>

#include "platform/scene/world.hpp"
#include "runner/player_runner.hpp"
#include "tools/forecast.hpp"
#include "tools/policies.hpp"
#include <cstdio>
#include <cstdlib>

namespace lstools {

namespace {

// A person who runs, and stops at the kerb when the cars are coming.
class CarefulPolicy final : public Policy {
    // How close a car may come to where the runner will be before it stops.
    static constexpr float kCloseCall = 3.0f;
    // Within this of a crossing whose light lets the cars go, it waits for the light.
    static constexpr double kKerb = 7.0;

    void Look(ls::World& world) override { m_seen = m_forecast.Observe(world); }
    void Play(ls::World& world, Hand& hand) override {
        if (!m_seen || !Waits())
            HoldField(world, hand);
        else
            LetGo(world, hand);
    }

    bool Waits() const {
        const RunnerState& r = m_forecast.Runner();
        const glm::vec2 here = m_forecast.RunnerAt(r.Arc);
        const double pace = std::max(r.Speed, 4.0);
        // A car about to cross its way close ahead: where both will be over the next second.
        for (const auto& car : m_forecast.MovingCarsNear(here, 25)) {
            for (double t = 0; t <= 1.2; t += 0.1) {
                const glm::vec2 c = car.Position + car.Velocity * float(t);
                if (glm::length(c - m_forecast.RunnerAt(r.Arc + pace * t)) < kCloseCall)
                    return true;
            }
        }
        // A crossing whose light lets the cars go, with cars driving near it.
        for (const auto& light : m_forecast.LightsAhead(kKerb))
            if (light.CarsGo && !m_forecast.MovingCarsNear(light.Position, 30).empty()) return true;
        return false;
    }

    TrafficForecast m_forecast;
    bool m_seen = false;
};

// Looks ahead in the simulation, and lets go only as long as a car needs to pass.
class BestPolicy final : public Policy {
    // Clearance kept around the runner on top of its own radius.
    static constexpr float kMargin = 0.3f;
    // A release may wait this long and still be in time: otherwise it starts now.
    static constexpr double kLater = 0.1;
    static constexpr double kLongestWait = 4.0;
    static constexpr double kWaitStep = 0.2;
    // How long before it would have to start stopping it weighs its ways round a hit.
    static constexpr double kDecideWithin = 0.6;
    // How much further (in distance) taking a hit must get than waiting, to be chosen.
    static constexpr double kWorthIt = 2.0;

    void Look(ls::World& world) override { m_seen = m_forecast.Observe(world); }
    void Play(ls::World& world, Hand& hand) override {
        if (!m_seen || Holds())
            HoldField(world, hand);
        else
            LetGo(world, hand);
    }

    bool Holds() {
        if (m_forecast.NearbyCars() == 0) return true;
        // Holding on through is best when it keeps clear.
        const TrafficForecast::Outlook through = m_forecast.Foresee({1e9, 0}, kMargin);
        if (!through.Hit) return true;
        // A hit far enough off leaves time to stop later: run on for now.
        const RunnerState& r = m_forecast.Runner();
        const double stopping = r.Deceleration > 0 ? std::max(0.0, r.Speed) / r.Deceleration : 0;
        if (through.Hit * TrafficForecast::kStep > stopping + kDecideWithin) return true;
        // Else the plan that gets furthest without a hit: let go now or a moment later, for as
        // long as a car needs to pass. First with room to spare, then with none. A wait that
        // costs more than the hit would is not worth it: then it runs on and takes the hit.
        const double runOn = m_forecast.Reach({1e9, 0}) - r.HitCost;
        for (const float margin : {kMargin, 0.0f}) {
            double furthest = -1;
            bool holdNow = true;
            for (const double at : {kLater, 0.0})
                for (double d = kWaitStep; d <= kLongestWait + 1e-9; d += kWaitStep) {
                    const auto plan = m_forecast.Foresee({at, d}, margin);
                    if (plan.Hit || plan.Progress <= furthest + 1e-6) continue;
                    furthest = plan.Progress;
                    holdNow = at > 0;
                }
            if (furthest >= 0) return holdNow || runOn > furthest + kWorthIt;
        }
        // No way keeps clear: put the hit off as long as possible.
        int latest = 0;
        for (double d = kWaitStep; d <= kLongestWait + 1e-9; d += kWaitStep)
            latest = std::max(latest, m_forecast.Foresee({0, d}, 0.0f).Hit);
        return m_forecast.Foresee({1e9, 0}, 0.0f).Hit >= latest;
    }

    TrafficForecast m_forecast;
    bool m_seen = false;
};

} // namespace

std::unique_ptr<Policy> MakeCarefulPolicy() {
    return std::make_unique<CarefulPolicy>();
}

std::unique_ptr<Policy> MakeBestPolicy() {
    return std::make_unique<BestPolicy>();
}

} // namespace lstools
