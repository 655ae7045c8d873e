#pragma once
// Player policies: the ways `lastseat balance` and the autoplay play a level. A policy only
// presses and lets go of one pointer, as a person would: it taps the start button, then holds
// the touch field or lets go of it. Everything it does goes through a Hand, which also keeps
// the touches with their times so a run can be written back as an input script.
//
//   idle     taps start and never holds
//   hold     holds from the start to the end
//   random   presses and lets go for random lengths of time (its own seeded generator)
//   careful  holds, and lets go while a car is about to cross its way close ahead
//   best     looks ahead in the simulation and lets go only as long as a car needs to pass; in
//            the balance workers it first plays the whole level on in copies of the game, in
//            several ways, and then plays the quickest that won

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace ls {
class World;
class GameObject;
} // namespace ls

namespace lstools {

// One press or release of the pointer, at the World's unscaled time of the frame it was made
// before.
struct Touch {
    enum class Kind { Press, Release } Action = Kind::Press;
    double Time = 0;
    glm::vec2 At{0.0f}; // window pixels, for presses
};

// The player's finger: the only way a policy acts on the game.
class Hand {
public:
    void Press(ls::World& world, glm::vec2 at);
    void Release(ls::World& world);
    bool IsDown() const { return m_down; }
    const std::vector<Touch>& Touches() const { return m_touches; }

private:
    bool m_down = false;
    std::vector<Touch> m_touches;
};

// Presses the touch field where nothing else would take the press (when not pressed already).
void PressTouchField(ls::World& world, Hand& hand);

class Rehearsal;

class Policy {
public:
    virtual ~Policy() = default;
    // Before every World::Step: taps start when the welcome screen offers it, then plays the
    // level; lets go once the level is decided. Screens after the level are left alone.
    void Act(ls::World& world, Hand& hand);

protected:
    // While the level runs and is undecided: hold (HoldField) or let go (LetGo).
    virtual void Play(ls::World& world, Hand& hand) = 0;
    // A new level was started: forget what was learnt about the old one.
    virtual void Reset() {}
    // Every frame, first: a policy that reads the street watches it from the level's load on.
    virtual void Look(ls::World& world) {}

    // Presses the touch field where nothing else would take the press (when not pressed).
    void HoldField(ls::World& world, Hand& hand);
    void LetGo(ls::World& world, Hand& hand);

private:
    bool m_tapDown = false;        // a tap pressed last frame, to let go of now
    double m_startSeen = -1;       // when the start button was first seen
    const void* m_level = nullptr; // the level being played
};

// The policies by name, in the order of the report.
const std::vector<std::string>& PolicyNames();
// A fresh policy; `seed` seeds the policies that draw (never from the World's Random). best
// rehearses in copies of the game where it is given a rehearsal. Null for an unknown name.
std::unique_ptr<Policy> MakePolicy(std::string_view name, uint64_t seed,
                                   const Rehearsal* rehearsal = nullptr);

} // namespace lstools
