#pragma once
// The built-in player of headless runs: taps start, holds the touch field while the level
// runs, and taps next level (or retry) when the level ends.

#include <string>

namespace ls {
class World;
}

namespace lsapp {

class Autoplay {
public:
    // Before each frame: looks at the HUD and presses or lets go.
    void Act(ls::World& world);
    int LevelsWon() const { return m_won; }
    int LevelsLost() const { return m_lost; }

private:
    bool Tap(ls::World& world, const char* element);
    double m_nextAction = 0;
    bool m_holding = false;
    bool m_releaseTap = false;
    int m_won = 0;
    int m_lost = 0;
};

} // namespace lsapp
