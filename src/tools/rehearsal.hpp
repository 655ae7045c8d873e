#pragma once
// Rehearsal: what a way of holding the pointer leads to, found by playing the running game on in
// a copy of this process (fork: the copy starts from the very state of this frame, and runs are
// deterministic, so what the copy sees is what the game will do). The copy presses and lets go
// through a Hand as the policy would, then reports back and ends; the World here is untouched.
//
// Only where processes can be forked and nothing else runs beside the game: the balance workers.

#include <functional>
#include <string>
#include <vector>

#include "tools/policy.hpp"

namespace ls {
class World;
}

namespace lstools {

// The pointer is held from now on except during these stretches of the World's unscaled time.
struct Release {
    double From = 0;
    double To = 0;
};
bool HeldAt(const std::vector<Release>& releases, double time);

struct Rehearsed {
    bool Ran = false;       // the copy ran and reported
    bool Won = false;       // the player boarded
    bool BusFull = false;   // the rivals filled the bus first
    double EndedAt = 0;     // unscaled time of the last frame played
    double HitAt = -1;      // the first frame a car injured the runner or took its ride; -1: none
    double Progress = 0;    // the runner's distance along its path at the end
    bool Injured = false;   // at the end
    double FirstLetGo = -1; // the first frame `held` let go in; -1: held throughout
    // How it was played: the stretches it let go in (the last may run on past EndedAt). Played
    // again from the same frame with these releases, the game does the very same.
    std::vector<Release> Lets;
};

class Rehearsal {
public:
    // `dt`: the game's frame; `endOfRun`: the unscaled time a run is given up at (no copy plays
    // past it).
    Rehearsal(double dt, double endOfRun) : m_dt(dt), m_endOfRun(endOfRun) {}
    // Plays from this frame (before its step) to `until`, or to the first hit when `stopAtHit`,
    // or to the level's end, pressing before each frame's step when `held` says so. `held` runs
    // in the copy, so it may change what it likes there (it is given the copy's hand, as it is
    // before the frame). `hand` is the policy's, as it is now.
    using Holding = std::function<bool(ls::World&, const Hand&)>;
    Rehearsed Play(ls::World& world, const Hand& hand, const Holding& held, double until,
                   bool stopAtHit) const;
    Rehearsed Play(ls::World& world, const Hand& hand, const std::vector<Release>& releases,
                   double until, bool stopAtHit) const;
    // How many copies were played, for the cost of a run.
    long Plays() const { return m_plays; }
    // How many copies could not be played (a failed fork, a copy that crashed); the first is
    // logged as a warning, as the player then plays on weaker than it would.
    long Failures() const { return m_failures; }

private:
    Rehearsed Failed(const std::string& why) const;

    double m_dt;
    double m_endOfRun;
    mutable long m_plays = 0;
    mutable long m_failures = 0;
};

} // namespace lstools
