#pragma once
// TrafficForecast: what the street will do over the next few seconds, read from the live
// simulation: where each car will be (driving its lane at its constant speed, queueing behind
// the car ahead, held before the zebra by a light that turns green for people, let go when it
// turns red), and whether the player's runner, pressed or let go on a given schedule, would be
// hit. It reads the World and never changes it.
//
// All of it is plain arithmetic on positions read from the game (no trigonometry, no clock), so
// the same simulation gives the same forecast on every platform.

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "core/level.hpp"
#include "traffic/cars.hpp"

namespace ls {
class World;
class Path;
class PathFollower;
} // namespace ls
class TrafficLIghtsManager;

namespace lstools {

// A rectangle on the ground (x, z): centre, unit forward axis, half sizes (sideways, forward).
struct GroundBox {
    glm::vec2 Centre{0.0f};
    glm::vec2 Forward{0.0f, 1.0f};
    glm::vec2 Half{0.5f};
};
bool CircleTouchesBox(glm::vec2 centre, float radius, const GroundBox& box);
bool BoxesTouch(const GroundBox& a, const GroundBox& b);
// Does the segment from `origin` along unit `direction` for `length` pass within `radius` of
// `centre`? A circle holding the origin does not count (a ray starting inside misses).
bool SegmentTouchesCircle(glm::vec2 origin, glm::vec2 direction, float length, glm::vec2 centre,
                          float radius);

// Positions along a path by arc length, sampled once: the forecast asks for thousands a frame.
class PathTable {
public:
    void Build(const ls::Path& path);
    double Length() const { return m_length; }
    glm::vec2 Position(double arc) const;
    glm::vec2 Direction(double arc) const; // unit, on the ground

private:
    static constexpr double kSpacing = 0.25;
    double m_length = 0;
    std::vector<glm::vec2> m_points;
};

// The player's runner as the forecast moves it.
struct RunnerState {
    double Arc = 0;   // along its path
    double Speed = 0; // may be slightly below 0 at rest
    double MaxSpeed = 0;
    double Acceleration = 0;
    double Deceleration = 0;
    double NoRunFor = 0; // seconds before holding can make it run again
    // What a car hit costs it, in distance: a ride lost, or running injured until it heals.
    double HitCost = 0;
    double HealTime = 0; // how long an injury lasts
};

// When the pointer is held in a plan: held from the start except during [ReleaseAt,
// ReleaseAt + ReleaseFor).
struct Plan {
    double ReleaseAt = 0;
    double ReleaseFor = 0;
    bool Held(double t) const { return t < ReleaseAt || t >= ReleaseAt + ReleaseFor; }
};

class TrafficForecast {
public:
    static constexpr double kStep = 0.05;   // seconds per forecast step
    static constexpr double kHorizon = 6.0; // seconds looked ahead
    static constexpr int kSteps = int(kHorizon / kStep + 0.5);

    // Every frame from the level's load on (the lights' timers start with it): notes light
    // switches, new levels and the runner. False when there is no level with a runner.
    bool Observe(ls::World& world);
    // Forgets the level (the next Observe learns the new one).
    void Reset();

    const RunnerState& Runner() const { return m_runner; }
    // Cars that could meet the runner within the horizon; computes their tracks for this frame
    // the first time it is asked. Zero: nothing to fear.
    size_t NearbyCars();
    // What comes of a plan: the first forecast step (1..steps) at which the runner touches a
    // car's box widened by `margin` (0: none), and how far and how fast it got by then.
    struct Outlook {
        int Hit = 0;
        double Progress = 0;
        double Speed = 0;
    };
    Outlook Foresee(const Plan& plan, float margin, int steps = kSteps);
    // How far the runner would get over the horizon on `plan` with the street empty.
    double Reach(const Plan& plan) const;

    // The runner's position now and at an arc along its path (ground x, z).
    glm::vec2 RunnerAt(double arc) const;
    // Lights of the crossings ahead within `within` along the runner's way: how far, and whether
    // the light lets the cars through now (red for people).
    struct LightAhead {
        double Arc = 0; // from the runner to where its way passes the light (from -1)
        bool CarsGo = false;
        double NextSwitchIn = 0;
        glm::vec2 Position{0.0f};
    };
    std::vector<LightAhead> LightsAhead(double within) const;
    // Cars driving (not held, not stopped) within `radius` of a ground point, with their
    // positions and velocities.
    struct MovingCar {
        glm::vec2 Position;
        glm::vec2 Velocity;
    };
    std::vector<MovingCar> MovingCarsNear(glm::vec2 point, float radius) const;

private:
    struct LightInfo {
        TrafficLIghtsManager* Light = nullptr;
        int State = -1;        // as last seen
        double NextSwitch = 0; // world time of its next switch
        double Period = 0;
        glm::vec2 Position{0.0f};
        std::vector<GroundBox> Volumes;
        // The state (true: cars go) at a time ahead.
        bool CarsGoAt(double time) const;
        double NextRedAfter(double time) const; // next switch to cars-go at or after time
    };
    struct CarInfo {
        Cars* Car = nullptr;
        ls::PathFollower* Follower = nullptr;
        const PathTable* Lane = nullptr;
        double Arc = 0;
        float Speed = 0;
        bool Moving = false; // following and at speed now
        bool Held = false;   // following switched off by a light
        double HeldUntil = 0;
        glm::vec2 Offset{0.0f}; // from its lane's point to where it is
        glm::vec2 BoxHalf{0.9f, 2.0f};
        float RayLength = 5;
        const LightInfo* HolderAt = nullptr;
        // The forecast without the runner: arc at each step 0..kSteps, and the box there.
        std::vector<double> Track;
        std::vector<GroundBox> Boxes;
        bool Near = false;
    };

    // A stretch of a lane on which a car is inside one of a light's volumes.
    struct LaneSpan {
        size_t Light = 0;
        double From = 0, To = 0;
        bool Holds(double arc) const { return arc >= From && arc <= To; }
    };

    const PathTable& TableFor(const ls::Path& path);
    const std::vector<LaneSpan>& SpansFor(const CarInfo& car);
    void ReadCars();
    // Which cars are near, in what order, and their state now; TrackTo forecasts them up to a
    // step (the first plan foreseen a frame asks for the next moments only).
    void TrackCars();
    void TrackTo(int steps);
    GroundBox CarBox(const CarInfo& car, double arc) const;

    double m_now = 0;
    ls::Ref<Level> m_level; // empty once the level it saw is gone
    ls::PathFollower* m_runnerFollower = nullptr;
    const PathTable* m_runnerPath = nullptr;
    glm::vec2 m_runnerOffset{0.0f};
    RunnerState m_runner;
    std::map<const ls::Path*, PathTable> m_tables;
    std::vector<LightInfo> m_lights;
    std::vector<ls::Ref<Cars>> m_carRefs;
    std::vector<CarInfo> m_cars;
    std::map<const PathTable*, std::vector<LaneSpan>> m_spans;
    std::vector<size_t> m_order;  // the near cars, front first on each lane
    std::vector<int> m_leader;    // the near car ahead on the same lane, or -1
    std::vector<size_t> m_active; // the near cars a plan tests, in m_order's order
    std::vector<char> m_tested;   // by car: in m_active
    // The tracking's state at step m_trackedTo.
    int m_trackedTo = 0;
    std::vector<const std::vector<LaneSpan>*> m_spansOf;
    std::vector<size_t> m_firstSpan;
    std::vector<char> m_inside, m_heldNow;
    glm::vec2 m_lo{0.0f}, m_hi{0.0f}; // around where the runner could be
    bool m_tracked = false;
    size_t m_near = 0;
};

} // namespace lstools
