#include "platform/path/path_follower.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/transform.hpp"
#include "platform/scene/world.hpp"

namespace ls {

namespace {

// Rotation by an angle whose cosine and sine are given, about a unit axis, without trig calls.
glm::quat HalfAngleQuat(float c, float s, glm::vec3 axis) {
    float ch = std::sqrt(std::max(0.0f, 0.5f * (1 + c)));
    float sh = std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1 - c))), s);
    return {ch, sh * axis.x, sh * axis.y, sh * axis.z};
}

} // namespace

void PathFollower::Awake() {
    m_percent = std::clamp(StartPercent, 0.0, 1.0);
    if (ls::Path* path = Path.Get()) m_pathHandle = path->Handle();
}

void PathFollower::Start() {
    // Fields set in code after Awake still decide where it starts.
    if (!m_moved) m_percent = std::clamp(StartPercent, 0.0, 1.0);
    if (Adopt()) Place();
}

bool PathFollower::Adopt() {
    ls::Path* path = Path.Get();
    if (!path) return false;
    if (path->Handle() != m_pathHandle) {
        // A path after none keeps the percent (it may have been set first); another path
        // restarts at StartPercent.
        if (m_pathHandle.generation != 0) m_percent = std::clamp(StartPercent, 0.0, 1.0);
        m_pathHandle = path->Handle();
        m_placedCurve = 0;
    }
    m_warnedNoPath = false;
    return true;
}

void PathFollower::SetPath(ls::Path* path) {
    if (path == Path.Get()) return;
    Path = path;
    if (Adopt()) Place();
}

void PathFollower::SetPercent(double percent) {
    Adopt();
    m_percent = std::clamp(percent, 0.0, 1.0);
    m_moved = true;
    if (Path) Place();
}

void PathFollower::SetOffset(glm::vec2 offset) {
    Offset = offset;
    if (Adopt()) Place();
}

double PathFollower::GetDistance() const {
    const ls::Path* path = Path.Get();
    return path ? path->CalculateLength(0.0, m_percent) : 0.0;
}

void PathFollower::Update() { Advance(GetWorld().Time().DeltaTime); }

void PathFollower::Advance(float deltaTime) {
    if (!Adopt()) {
        if (Follow && !m_warnedNoPath) {
            m_warnedNoPath = true;
            Log::Warning(Str("PathFollower on '", GetName(), "' has no path: it stays where it is"));
        }
        return;
    }
    ls::Path& path = *Path.Get();
    double step = double(std::max(FollowSpeed, 0.0f)) * deltaTime;
    if (Follow && step > 0 && m_percent < 1) {
        double beyond = 0;
        m_percent = path.Travel(m_percent, step, beyond);
        m_moved = true;
        Place();
        // Raised after placing, so handlers see the object at the end of its path.
        if (m_percent >= 1) OnEndReached.Raise(beyond);
        return;
    }
    if (m_placedCurve != path.CurveVersion() || Offset != m_placedOffset) Place();
}

void PathFollower::Place() {
    const ls::Path& path = *Path.Get();
    PathSample s = path.Evaluate(m_percent);
    glm::vec3 d = s.Direction;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Straight up or down the yaw is undefined: keep the one it had.
    if (flat > 1e-5f) m_yaw = HalfAngleQuat(d.z / flat, d.x / flat, {0, 1, 0});
    glm::quat pitch = HalfAngleQuat(flat, -d.y, {1, 0, 0});
    glm::quat rotation = m_yaw * pitch;
    glm::vec3 right = m_yaw * glm::vec3(1, 0, 0);
    glm::vec3 position = s.Position + right * Offset.x + glm::vec3(0, Offset.y, 0);
    GetTransform().SetPositionAndRotation(position, rotation);
    m_placedCurve = path.CurveVersion();
    m_placedOffset = Offset;
}

} // namespace ls
