#pragma once
// PathFollower: moves its object along a Path (content type "PathFollower").
//
//   Path                 the path followed (authored Ref); SetPath/GetPath at run time
//   Follow               moving on/off; IsFollowing/SetFollow
//   FollowSpeed          distance along the path per second; a negative value counts as 0
//   Offset               (sideways along the path's right, up along world up) from the path
//   StartPercent         where it starts, and where it restarts when given another path
//   GetPercent/SetPercent the current percent (curve parameter, see path.hpp)
//   OnEndReached         raised once each time its own motion takes it to percent 1
//
// Every Update while following it travels FollowSpeed * deltaTime along the arc, then places
// its object at the path point plus Offset, facing along the path (yaw and pitch from the
// direction, no roll). It also places the object when it starts, when percent, offset or path
// are set, and when the path moves, so a stopped follower stays on its path too.
//
// At percent 1 it stops and stays; OnEndReached(overshoot) tells the distance the last step
// would have gone past the end. Setting the percent below 1 lets it arrive again. Giving it the
// path it already has changes nothing; another path restarts it at StartPercent. Without a
// path (none given, or destroyed) it does nothing and logs one warning.

#include <glm/gtc/quaternion.hpp>

#include "platform/path/path.hpp"
#include "platform/scene/event.hpp"

namespace ls {

class PathFollower : public Component {
    LS_OBJECT(PathFollower, Component, "PathFollower")
public:
    // ---- authored ------------------------------------------------------------------------------
    Ref<ls::Path> Path;
    bool Follow = true;
    float FollowSpeed = 0;
    glm::vec2 Offset{0.0f};
    double StartPercent = 0;

    // ---- run time ------------------------------------------------------------------------------
    ls::Path* GetPath() const { return Path.Get(); } // nullptr without a live path
    void SetPath(ls::Path* path);                    // same path again: no change
    double GetPercent() const { return m_percent; }
    void SetPercent(double percent); // clamped to [0, 1]; places at once
    bool IsFollowing() const { return Follow; }
    void SetFollow(bool follow) { Follow = follow; }
    float GetFollowSpeed() const { return FollowSpeed; } // as set, negative included
    void SetFollowSpeed(float speed) { FollowSpeed = speed; }
    glm::vec2 GetOffset() const { return Offset; }
    void SetOffset(glm::vec2 offset); // places at once
    // The distance travelled from the path's start to the current percent.
    double GetDistance() const;

    Event<double> OnEndReached; // argument: overshoot distance past the end, >= 0

    // Moves by `deltaTime` seconds of following now, as Update does (tests, benchmarks).
    void Advance(float deltaTime);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(FieldTable<PathFollower>& t) {
        t.Field("Path", &PathFollower::Path)
            .Field("Follow", &PathFollower::Follow)
            .Field("FollowSpeed", &PathFollower::FollowSpeed)
            .Field("Offset", &PathFollower::Offset)
            .Field("StartPercent", &PathFollower::StartPercent);
    }

private:
    ls::Path* Adopt(); // notices a path given through the field; nullptr without a live path
    void Place();      // puts the object at the current percent
    void Place(const PathSample& at, uint32_t curve); // ... already evaluated there

    Transform* m_transform = nullptr; // its object's, which lives as long as this component
    double m_percent = 0;
    // The distance from the path's start at m_percent, kept while moving so a step needs no
    // percent-to-distance lookup; valid while m_arcCurve is the path's CurveVersion.
    double m_arc = 0;
    uint32_t m_arcCurve = 0;
    int m_hint = 0;             // the path table entry of the last step
    ObjectHandle m_pathHandle;  // the path the percent belongs to
    uint32_t m_placedCurve = 0; // the path's CurveVersion at the last placement
    glm::vec2 m_placedOffset{0.0f};
    glm::quat m_yaw{1.0f, 0.0f, 0.0f, 0.0f}; // kept for stretches straight up or down
    bool m_moved = false;                    // percent set or travelled since Awake
    bool m_warnedNoPath = false;
};

} // namespace ls
