#pragma once
// The built-in player of headless runs: plays each level with the best policy (it taps start,
// then holds the touch field and lets go while a car needs to pass), and taps next level (or
// retry) when the level ends.

#include <memory>

#include "tools/policy.hpp"

namespace ls {
class World;
}

namespace lsapp {

class Autoplay {
public:
    Autoplay();
    // Before each frame: looks at the HUD and the street and presses or lets go.
    void Act(ls::World& world);
    int LevelsWon() const { return m_won; }
    int LevelsLost() const { return m_lost; }

private:
    bool Tap(ls::World& world, const char* element);
    std::unique_ptr<lstools::Policy> m_player;
    lstools::Hand m_hand;
    double m_nextAction = 0;
    bool m_releaseTap = false;
    int m_won = 0;
    int m_lost = 0;
};

} // namespace lsapp
