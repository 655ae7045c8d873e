/*
 * Places a virtual camera relative to its targets and lays shake over the result. Advance moves
 * the placement stored in the object's Transform, at most once per frame, and steps the noise
 * phase; Result reads that placement and applies the noise without storing it. Active picks the
 * camera to use, by priority and then by the order in which OnEnable ran.
 */
#include "platform/render/virtual_camera.hpp"

#include <cmath>

#include "platform/scene/world.hpp"

namespace ls {

namespace {

// Share of a gap closed in dt when `damping` seconds close 99% of it.
float Approach(float damping, float dt) {
    if (damping <= 0) return 1.0f;
    // The constant is ln(100), so dt equal to damping leaves 1% of the gap. The exponential makes
    // two half steps close as much as one whole step, which keeps the motion independent of frame
    // rate. With damping 1 and dt 1/60 the share is about 0.074.
    return 1.0f - std::exp(-4.6051702f * dt / damping);
}

glm::quat FrameOf(const Transform& target, FollowSpace space) {
    switch (space) {
    case FollowSpace::World:
    case FollowSpace::Street: // turned by VirtualCamera::FrameOf
        return {1, 0, 0, 0};
    case FollowSpace::Target:
        return target.GetRotation();
    case FollowSpace::TargetYaw:
        break;
    }
    const glm::vec3 f = target.Forward();
    // A target facing straight up or down has no yaw to read, so the world axes are used.
    if (f.x * f.x + f.z * f.z < 1e-10f) return {1, 0, 0, 0};
    // Yaw is measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees.
    return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0));
}

// 1D gradient noise in about [-1, 1], smooth, a different curve per channel.
float Gradient(int64_t cell, uint32_t channel) {
    uint32_t h = uint32_t(cell) * 0x9E3779B1u ^ (channel + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly and map to -1 up to, but not including, 1.
    return float(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// The value is 0 at each whole x, and the quintic weight u joins neighbouring cells smoothly. The
// factor 2 restores the range: halfway between gradients 1 and -1 the blend is 0.5, so the result
// is 1.
float Noise1(double x, uint32_t channel) {
    const double cell = std::floor(x);
    const float f = float(x - cell);
    const auto i = int64_t(cell);
    const float n0 = Gradient(i, channel) * f;
    const float n1 = Gradient(i + 1, channel) * (f - 1.0f);
    const float u = f * f * f * (f * (f * 6 - 15) + 10);
    return 2.0f * (n0 + (n1 - n0) * u);
}

uint64_t g_enableCounter = 0;

} // namespace

// ---- CameraNoise ------------------------------------------------------------------------------

glm::vec3 CameraNoise::PositionOffset() const {
    return AmplitudeGain * PositionAmplitude *
           glm::vec3(Noise1(m_phase, 0), Noise1(m_phase, 1), Noise1(m_phase, 2));
}

glm::vec3 CameraNoise::RotationOffset() const {
    // Channels 3 to 5 keep the rotation shake from repeating the position shake, which uses 0 to
    // 2.
    return AmplitudeGain * RotationAmplitude *
           glm::vec3(Noise1(m_phase, 3), Noise1(m_phase, 4), Noise1(m_phase, 5));
}

CameraPose CameraNoise::Apply(const CameraPose& pose) const {
    if (AmplitudeGain == 0) return pose;
    CameraPose out;
    out.Position = pose.Position + pose.Rotation * PositionOffset();
    out.Rotation = pose.Rotation * EulerToQuat(RotationOffset());
    return out;
}

// ---- VirtualCamera ----------------------------------------------------------------------------

glm::quat VirtualCamera::FrameOf(const Transform& target, bool snap) {
    if (Space != FollowSpace::Street) return ls::FrameOf(target, Space);
    const glm::vec3 f = target.Forward();
    // With a vertical forward the last quarter is kept.
    if (f.x * f.x + f.z * f.z > 1e-10f) {
        constexpr float kQuarter = 1.5707963f;
        const float heading = std::atan2(f.x, f.z);
        // The remainder wraps the difference into -180 to 180 degrees. Quarter 3 (270) against a
        // heading of -90 gives 0, not -360.
        const float off = std::remainder(heading - float(m_quarter) * kQuarter, 4 * kQuarter);
        // From quarter 0, a heading of 50 degrees changes nothing while 61 rounds to quarter 1.
        // The mask turns negative quarters into 0 to 3, so -1 becomes 3.
        if (snap || std::abs(off) > glm::radians(60.0f))
            m_quarter = int(std::lround(heading / kQuarter)) & 3;
    }
    return glm::angleAxis(float(m_quarter) * 1.5707963f, glm::vec3(0, 1, 0));
}

void VirtualCamera::Reflect(FieldTable<VirtualCamera>& t) {
    t.Field("Follow", &VirtualCamera::Follow)
        .Field("LookAt", &VirtualCamera::LookAt)
        .Field("Space", &VirtualCamera::Space)
        .Field("FollowOffset", &VirtualCamera::FollowOffset)
        .Field("Damping", &VirtualCamera::Damping)
        .Field("LookAtOffset", &VirtualCamera::LookAtOffset)
        .Field("LookDamping", &VirtualCamera::LookDamping)
        .Field("Priority", &VirtualCamera::Priority);
}

VirtualCamera* VirtualCamera::Active(World* world) {
    if (!world) world = World::Current();
    if (!world) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : world->FindAllActive<VirtualCamera>()) {
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->m_enableOrder > best->m_enableOrder))
            best = v;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    // Counting starts at 1, so a later enable has the higher number and wins a priority tie.
    m_enableOrder = ++g_enableCounter;
    m_snap = true;
}

void VirtualCamera::Advance(float dt) {
    const long frame = GetWorld().FrameCount();
    // Repeated calls within a frame would otherwise apply the damping and the noise step twice.
    if (frame == m_advancedFrame) return;
    m_advancedFrame = frame;

    Transform& self = GetTransform();
    const Transform* follow = Follow.Get();
    const Transform* look = LookAt.Get();
    // The handle is left alone while there is no target, so losing and regaining the same one does
    // not snap.
    if (follow && follow->Handle() != m_lastFollow) {
        m_lastFollow = follow->Handle();
        m_snap = true;
    }
    const bool snap = m_snap;
    m_snap = false;

    glm::vec3 position = self.GetPosition();
    if (follow) {
        // This also updates m_quarter in Street space, so it has to run before the look step reads
        // it.
        const glm::quat frameRotation = FrameOf(*follow, snap);
        const glm::vec3 desired = follow->GetPosition() + frameRotation * FollowOffset;
        if (snap) {
            position = desired;
        } else {
            // Damped per axis of the follow frame: a chase camera lags behind and to the side
            // differently, whatever way the street turns.
            glm::vec3 gap = glm::inverse(frameRotation) * (desired - position);
            for (int i = 0; i < 3; ++i)
                gap[i] *= Approach(Damping[i], dt);
            position += frameRotation * gap;
        }
    }

    glm::quat rotation = self.GetRotation();
    if (look) {
        // In Street space the look keeps the follow target's quarter.
        const glm::quat lookFrame =
            Space == FollowSpace::Street && follow
                ? glm::angleAxis(float(m_quarter) * 1.5707963f, glm::vec3(0, 1, 0))
                : FrameOf(*look, snap);
        const glm::vec3 aim = look->GetPosition() + lookFrame * LookAtOffset;
        glm::vec3 dir = aim - position;
        const glm::vec3 up(0, 1, 0);
        // An aim point on top of the camera gives no direction, and one straight above or below
        // leaves the roll undefined; in both cases the present rotation stays.
        if (glm::dot(dir, dir) > 1e-10f) {
            dir = glm::normalize(dir);
            if (glm::length(glm::cross(dir, up)) > 1e-4f) {
                const glm::quat wanted = glm::quatLookAtLH(dir, up);
                rotation = snap ? wanted : glm::slerp(rotation, wanted, Approach(LookDamping, dt));
            }
        }
    }
    // Stored without noise, because the next Advance starts from this Transform and would
    // otherwise damp the shake as if it were real movement.
    self.SetPositionAndRotation(position, rotation);

    if (CameraNoise* noise = GetNoise(); noise && noise->IsActiveAndEnabled()) noise->Advance(dt);
}

CameraPose VirtualCamera::Result() const {
    const Transform& self = GetTransform();
    CameraPose pose{self.GetPosition(), self.GetRotation()};
    if (CameraNoise* noise = GetNoise(); noise && noise->IsActiveAndEnabled())
        return noise->Apply(pose);
    return pose;
}

} // namespace ls
