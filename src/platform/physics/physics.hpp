#pragma once
// Physics: colliders, trigger events, ray casts and kinematic bodies. Collision only, no dynamics.
//
//   world.AddSystem<PhysicsWorld>()       one per World; owns the collision world
//                                         (physics_world.hpp)
//
//   Colliders (components; enabled ones on active objects take part, others are left out)
//     BoxCollider       "BoxCollider"      Size: full extents in local units
//     SphereCollider    "SphereCollider"   Radius
//     CapsuleCollider   "CapsuleCollider"  Radius, Height (end to end), Direction 0/1/2 = X/Y/Z
//     Collider          the shared base: IsTrigger, Center (local offset of the shape)
//   The shape follows its object's world matrix; the lossy scale sizes it (a sphere takes the
//   largest axis, a capsule's radius the larger of its two cross axes).
//
//   Trigger events (the physics phase of the frame, after every FixedUpdate of the step)
//     OnTriggerEnter(Collider& other)   once, when two colliders of different objects start to
//     OnTriggerExit(Collider& other)    overlap / stop overlapping and at least one is a trigger;
//                                       every enabled component of both objects hears it
//   A pair whose collider is switched off (object deactivated, component disabled) or destroyed
//   is dropped without an exit; switched on again while overlapping, it enters again. Exits are
//   delivered before enters, each list in collider creation order, so runs repeat.
//
//   Ray casts
//     Physics::Raycast(origin, direction, length, layerMask, &hit)   nearest hit, World::Current()
//     PhysicsWorld::Raycast(...)                                      the same on a given world
//   A ray that starts inside a collider passes through it. Triggers are hit unless
//   RayTriggers::Ignore is passed: look-ahead rays must see trigger volumes (runners, stop lines).
//   Placements are those of the last sync: the start of the frame and every physics step.
//
//   Kinematic bodies
//     Rigidbody         "Rigidbody"   MovePosition(p) / MoveRotation(q): applied to the object's
//                                     transform at the next physics step, before the overlap test
//
//   Layers are GameObject::GetLayer() (0-31); a layer mask has bit (1 << layer) set per layer.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/scene.hpp"

namespace ls {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

// ---- layers ---------------------------------------------------------------------------------

inline constexpr uint32_t AllLayers = 0xffffffffu;
constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// ---- colliders ------------------------------------------------------------------------------

enum class ColliderShape { Box, Sphere, Capsule };

// Authored sizes are at least 0 and at most this (a street is a few hundred metres long).
inline constexpr double MaxColliderSize = 1e6;

class Collider : public Component {
    LS_OBJECT(Collider, Component, "Collider")
public:
    bool IsTrigger = false;
    glm::vec3 Center{0.0f}; // shape centre in the object's local space

    static void Reflect(FieldTable<Collider>& t) {
        t.Field("IsTrigger", &Collider::IsTrigger).Field("Center", &Collider::Center);
    }

    ColliderShape Shape() const { return m_shape; }
    // True while the collider is registered with a PhysicsWorld (enabled on an active object).
    bool IsInWorld() const { return m_body != nullptr; }
    // Creation order: the stable key that orders trigger events.
    uint64_t Serial() const { return m_serial; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider() override;

protected:
    explicit Collider(ColliderShape shape);

private:
    friend class PhysicsWorld;
    void Leave();
    ColliderShape m_shape;
    uint64_t m_serial;
    detail::PhysicsBody* m_body = nullptr; // owned by the PhysicsWorld
};

class BoxCollider final : public Collider {
    LS_OBJECT(BoxCollider, Collider, "BoxCollider")
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    glm::vec3 Size{1.0f};
    static void Reflect(FieldTable<BoxCollider>& t) {
        t.Field("Size", &BoxCollider::Size).Range(0, MaxColliderSize);
    }
};

class SphereCollider final : public Collider {
    LS_OBJECT(SphereCollider, Collider, "SphereCollider")
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float Radius = 0.5f;
    static void Reflect(FieldTable<SphereCollider>& t) {
        t.Field("Radius", &SphereCollider::Radius).Range(0, MaxColliderSize);
    }
};

class CapsuleCollider final : public Collider {
    LS_OBJECT(CapsuleCollider, Collider, "CapsuleCollider")
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float Radius = 0.5f;
    float Height = 2.0f; // tip to tip, caps included; at most 2 * Radius makes a sphere
    int Direction = 1;   // axis of the capsule: 0 = X, 1 = Y, 2 = Z
    static void Reflect(FieldTable<CapsuleCollider>& t) {
        t.Field("Radius", &CapsuleCollider::Radius)
            .Range(0, MaxColliderSize)
            .Field("Height", &CapsuleCollider::Height)
            .Range(0, MaxColliderSize)
            .Field("Direction", &CapsuleCollider::Direction)
            .Range(0, 2);
    }
};

// ---- kinematic bodies -----------------------------------------------------------------------

// Moves its object at the next physics step. There are no dynamics: IsKinematic is kept for
// content and a body is only ever moved by these requests (or by code writing its Transform).
class Rigidbody final : public Component {
    LS_OBJECT(Rigidbody, Component, "Rigidbody")
public:
    bool IsKinematic = true;
    static void Reflect(FieldTable<Rigidbody>& t) {
        t.Field("IsKinematic", &Rigidbody::IsKinematic);
    }

    void MovePosition(glm::vec3 worldPosition); // the last request of a step wins
    void MoveRotation(const glm::quat& worldRotation);
    bool HasPendingMove() const { return m_position || m_rotation; }

    void OnDisable() override; // a switched-off body forgets its requests

private:
    friend class PhysicsWorld;
    void Queue();
    std::optional<glm::vec3> m_position;
    std::optional<glm::quat> m_rotation;
    bool m_queued = false;
};

// ---- ray casts ------------------------------------------------------------------------------

enum class RayTriggers { Hit, Ignore };

struct RaycastHit {
    Ref<ls::Collider> Collider;
    glm::vec3 Point{0.0f};  // where the ray enters the shape, world space
    float Distance = 0;     // from the origin, along the normalised direction
    glm::vec3 Normal{0.0f}; // outward surface normal at Point
};

struct Physics {
    // Nearest collider of `layerMask` within `length` along `direction` (normalised here), on
    // World::Current()'s PhysicsWorld. False, with `hit` untouched, when nothing is hit.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float length,
                        uint32_t layerMask = AllLayers, RaycastHit* hit = nullptr,
                        RayTriggers triggers = RayTriggers::Hit);
};

} // namespace ls
