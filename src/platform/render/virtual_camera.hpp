#pragma once
// VirtualCamera: where the Camera should be. It chases its Follow target and turns to face its
// LookAt target; CameraNoise on the same object shakes the result.
//
// Placement, each Advance(dt):
//   frame    = the follow target's yaw (FollowSpace::TargetYaw, default: a chase camera that does
//              not tip when the target leans), its full rotation (Target), the world (World),
//              or the world turned by the quarter turn nearest the target's heading (Street:
//              square to a street that runs along the world's axes and may turn a corner; the
//              quarter changes only once the heading is more than 60 degrees from it, so a
//              runner cutting diagonally over the street does not swing the view)
//   desired  = Follow position + frame * FollowOffset      (default 5 up, 7 behind)
//   position moves toward desired per axis of `frame`; Damping[i] is the time in seconds to close
//            99% of a gap on that axis (0 = rigid)
//   aim      = LookAt position + frame * LookAtOffset      (default 1 up, 4 ahead)
//   rotation looks from position at aim (world up), eased by LookDamping the same way
// Without Follow the object's own position stays; without LookAt the rotation stays. The first
// Advance, and the first after Follow changes to another target, snap without damping (a level
// load puts the camera behind the new runner at once); Snap() asks for that explicitly.
//
// The virtual camera's own Transform holds the placement without noise; Result() adds the noise.

#include "platform/scene/component.hpp"
#include "platform/scene/transform.hpp"

namespace ls {

enum class FollowSpace { TargetYaw, Target, World, Street };

} // namespace ls

LS_ENUM_NAMES(ls::FollowSpace, {ls::FollowSpace::TargetYaw, "TargetYaw"},
              {ls::FollowSpace::Target, "Target"}, {ls::FollowSpace::World, "World"},
              {ls::FollowSpace::Street, "Street"})

namespace ls {

struct CameraPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Smooth noise (1D gradient noise per channel) shaking a virtual camera. The game's shake sets
// AmplitudeGain for a moment and puts it back to 0.
class CameraNoise final : public Component {
    LS_OBJECT(CameraNoise, Component, "CameraNoise")
public:
    float AmplitudeGain = 1.0f;                       // multiplies both amplitudes; 0 = still
    float FrequencyGain = 1.0f;                       // multiplies Frequency
    glm::vec3 PositionAmplitude{0.05f, 0.05f, 0.02f}; // units, along the camera's axes
    glm::vec3 RotationAmplitude{0.5f, 0.5f, 0.3f};    // degrees about the camera's axes
    float Frequency = 12.0f;                          // cycles per second at FrequencyGain 1

    void Advance(float dt) { m_phase += double(dt) * Frequency * FrequencyGain; }
    // Offsets at the present phase, in camera space.
    glm::vec3 PositionOffset() const;
    glm::vec3 RotationOffset() const; // Euler degrees
    CameraPose Apply(const CameraPose& pose) const;

    static void Reflect(FieldTable<CameraNoise>& t) {
        t.Field("AmplitudeGain", &CameraNoise::AmplitudeGain)
            .Field("FrequencyGain", &CameraNoise::FrequencyGain)
            .Field("PositionAmplitude", &CameraNoise::PositionAmplitude)
            .Field("RotationAmplitude", &CameraNoise::RotationAmplitude)
            .Field("Frequency", &CameraNoise::Frequency);
    }

private:
    double m_phase = 0;
};

class VirtualCamera final : public Component {
    LS_OBJECT(VirtualCamera, Component, "VirtualCamera")
public:
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    FollowSpace Space = FollowSpace::TargetYaw;
    glm::vec3 FollowOffset{0.0f, 5.0f, -7.0f};
    glm::vec3 Damping{1.0f, 1.0f, 1.0f};
    glm::vec3 LookAtOffset{0.0f, 1.0f, 4.0f};
    float LookDamping = 0;
    int Priority = 10;

    // The highest-priority active virtual camera; among equals the one enabled last.
    static VirtualCamera* Active(World* world = nullptr);

    // Moves the placement on by dt; once per frame however many cameras ask.
    void Advance(float dt);
    void Snap() { m_snap = true; }
    // The placement (this object's Transform) with the noise of the CameraNoise beside it.
    CameraPose Result() const;
    CameraNoise* GetNoise() const { return GetComponent<CameraNoise>(); }

    void OnEnable() override;

    static void Reflect(FieldTable<VirtualCamera>& t);

private:
    glm::quat FrameOf(const Transform& target, bool snap);

    bool m_snap = true;
    int m_quarter = 0; // Street: quarter turns about y from +z
    ObjectHandle m_lastFollow;
    long m_advancedFrame = -1;
    uint64_t m_enableOrder = 0;
};

} // namespace ls
