/*
 * Plays one level frame by frame: the policy acts, the world steps, then the new state shows
 * whether play has begun and whether the bus is decided. The result starts out as stuck, so a run
 * that uses up its frames keeps that outcome.
 */
#include "tools/level_run.hpp"

#include <cmath>

#include "core/game_manager.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "runner/input_controller.hpp"
#include "traffic/bus_controller.hpp"

namespace lstools {

const char* ToString(Outcome outcome) {
    switch (outcome) {
    case Outcome::Won:
        return "won";
    case Outcome::BusFull:
        return "bus full";
    case Outcome::Stuck:
        return "stuck";
    }
    return "?";
}

RunResult PlayLevel(ls::World& world, Policy& policy, const RunLimits& limits) {
    RunResult result;
    Hand hand;
    double started = -1;
    // With the defaults 90 / (1/60) gives 5400 frames; the small subtraction keeps a quotient
    // rounded just above a whole number from adding one.
    const long frames = long(std::ceil(limits.MaxSeconds / limits.Dt - 1e-9));
    for (long i = 0; i < frames; ++i) {
        policy.Act(world, hand);
        world.Step(float(limits.Dt));
        const double now = world.Time().UnscaledNow;
        if (started < 0) {
            InputController* input = InputController::Instance.Get();
            if (input && input->IsGameStarted()) started = now;
        }
        result.EndedAt = now;
        BusController* bus = BusController::Instance.Get();
        // A decision counts only once the start was seen, as the winning time is measured from it.
        if (started < 0 || !bus || !bus->IsDecided()) continue;
        if (BrindleSDK::GameManager::Instance()->GloabalReferences.LevelFailed) {
            result.End = Outcome::BusFull;
        } else {
            result.End = Outcome::Won;
            result.Time = now - started;
            // The player is counted aboard a moment later: the seat taken is still free now.
            result.SeatsLeft = bus->totalNumberOfSeatsAvailable - bus->GetEnteredCount();
        }
        break;
    }
    result.Touches = hand.Touches();
    return result;
}

} // namespace lstools
