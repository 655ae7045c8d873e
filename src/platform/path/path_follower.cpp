#include "platform/path/path_follower.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/transform.hpp"
#include "platform/scene/world.hpp"

namespace ls {

void PathFollower::Awake() {
    m_percent = std::clamp(StartPercent, 0.0, 1.0);
    if (ls::Path* path = Path.Get()) m_pathHandle = path->Handle();
}

void PathFollower::Start() {
    // Fields set in code after Awake still decide where it starts.
    if (!m_moved) m_percent = std::clamp(StartPercent, 0.0, 1.0);
    m_arcCurve = 0;
    if (Adopt()) Place();
}

ls::Path* PathFollower::Adopt() {
    ls::Path* path = Path.Get();
    if (!path) return nullptr;
    if (path->Handle() != m_pathHandle) {
        // A path after none keeps the percent (it may have been set first); another path
        // restarts at StartPercent.
        if (m_pathHandle.generation != 0) m_percent = std::clamp(StartPercent, 0.0, 1.0);
        m_pathHandle = path->Handle();
        m_placedCurve = 0;
        m_arcCurve = 0;
    }
    m_warnedNoPath = false;
    return path;
}

void PathFollower::SetPath(ls::Path* path) {
    if (path == Path.Get()) return;
    Path = path;
    if (Adopt()) Place();
}

void PathFollower::SetPercent(double percent) {
    Adopt();
    m_percent = std::clamp(percent, 0.0, 1.0);
    m_arcCurve = 0;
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

void PathFollower::Update() {
    Advance(GetWorld().Time().DeltaTime);
}

void PathFollower::Advance(float deltaTime) {
    ls::Path* adopted = Adopt();
    if (!adopted) {
        if (Follow && !m_warnedNoPath) {
            m_warnedNoPath = true;
            Log::Warning(
                Str("PathFollower on '", GetName(), "' has no path: it stays where it is"));
        }
        return;
    }
    ls::Path& path = *adopted;
    double step = double(std::max(FollowSpeed, 0.0f)) * deltaTime;
    if (Follow && step > 0 && m_percent < 1) {
        const uint32_t curve = path.CurveVersion();
        if (m_arcCurve != curve) {
            m_arc = path.CalculateLength(0.0, m_percent);
            m_arcCurve = curve;
        }
        const double length = path.Length();
        double beyond = 0;
        m_arc += step;
        m_moved = true;
        if (m_arc >= length) {
            beyond = m_arc - length;
            m_arc = length;
            m_percent = 1;
            Place();
        } else {
            Place(path.EvaluateAtArc(m_arc, m_hint, m_percent), curve);
        }
        // Raised after placing, so handlers see the object at the end of its path.
        if (m_percent >= 1) OnEndReached.Raise(beyond);
        return;
    }
    if (m_placedCurve != path.CurveVersion() || Offset != m_placedOffset) Place();
}

void PathFollower::Place() {
    const ls::Path& path = *Path.Get();
    Place(path.Evaluate(m_percent), path.CurveVersion());
}

void PathFollower::Place(const PathSample& s, uint32_t curve) {
    const glm::vec3 d = s.Direction; // unit
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Yaw and pitch as half-angle quaternions straight from the direction: the cosine and sine
    // of half an angle are (1 + cos, sin) normalised, so no trigonometry is needed. Straight up
    // or down the yaw is undefined: keep the one it had.
    if (flat > 1e-5f) {
        const float w = flat + d.z, y = d.x; // flat * (1 + cos yaw, sin yaw)
        const float n = w * w + y * y;
        if (n > 1e-12f) {
            const float inv = 1 / std::sqrt(n);
            m_yaw = glm::quat(w * inv, 0, y * inv, 0);
        } else {
            m_yaw = glm::quat(0, 0, 1, 0); // facing -Z exactly
        }
    }
    glm::quat rotation = m_yaw;
    if (d.y != 0) {                           // flat streets need no pitch
        const float pw = 1 + flat, px = -d.y; // (1 + cos pitch, sin pitch)
        const float pn = 1 / std::sqrt(pw * pw + px * px);
        const float wp = pw * pn, xp = px * pn;
        rotation = glm::quat(m_yaw.w * wp, m_yaw.w * xp, m_yaw.y * wp, -m_yaw.y * xp);
    }
    // The yaw's right: (cos yaw, 0, -sin yaw) from the half angles.
    const glm::vec3 right(m_yaw.w * m_yaw.w - m_yaw.y * m_yaw.y, 0, -2 * m_yaw.w * m_yaw.y);
    const glm::vec3 position = s.Position + right * Offset.x + glm::vec3(0, Offset.y, 0);
    if (!m_transform) m_transform = &GetTransform();
    m_transform->SetPositionAndRotation(position, rotation);
    m_placedCurve = curve;
    m_placedOffset = Offset;
}

} // namespace ls
