#pragma once
// One balance run: a policy plays the level loaded in a World until the level is decided (the
// player boarded, or the rivals filled the bus) or a time limit passes.

#include <string>
#include <vector>

#include "tools/policy.hpp"

namespace lstools {

enum class Outcome { Won, BusFull, Stuck };
const char* ToString(Outcome outcome);

struct RunResult {
    Outcome End = Outcome::Stuck;
    double Time = 0;    // won: seconds from the level's start to the player's boarding
    int SeatsLeft = 0;  // won: free seats when the player boarded, the player's own included
    double EndedAt = 0; // the run's clock when it ended
    std::vector<Touch> Touches;
};

struct RunLimits {
    double Dt = 1.0 / 60.0;
    double MaxSeconds = 90; // from the start of the run; undecided by then is stuck
};

// Steps `world` with the policy acting before every frame. Stops the frame the level is decided.
RunResult PlayLevel(ls::World& world, Policy& policy, const RunLimits& limits = {});

} // namespace lstools
