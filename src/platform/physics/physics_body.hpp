#pragma once
// Inside the physics module: what the PhysicsWorld keeps per registered collider, and the exact
// ray tests against the three shapes. Game code never includes this.

#include <cstring>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"

namespace ls::detail {

// The authored values that size a collider's shape; compared bitwise each sync to notice edits.
struct ShapeKey {
    glm::vec3 Size{0.0f}; // box: Size; sphere: (Radius, 0, 0); capsule: (Radius, Height, 0)
    glm::vec3 Center{0.0f};
    int Axis = 1;
    int Trigger = 0;
    friend bool operator==(const ShapeKey& a, const ShapeKey& b) {
        return std::memcmp(&a, &b, sizeof(ShapeKey)) == 0;
    }
};

// The shape as placed in the world, in the form the ray tests want.
struct WorldShape {
    ColliderShape Kind = ColliderShape::Box;
    glm::vec3 Position{0.0f}; // shape centre
    glm::mat3 Basis{1.0f};    // columns: the shape's local axes in world space
    glm::vec3 HalfExtents{0.0f};
    float Radius = 0;
    float HalfSegment = 0; // capsule: half the distance between its cap centres
    int Axis = 1;
};

struct RayEntry {
    float Distance;
    glm::vec3 Normal;
};

// Where a ray (unit direction) enters the shape, if it does at a distance >= 0. A ray starting
// inside the shape never enters it.
bool RayEnters(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, RayEntry& out);

struct PhysicsBody {
    btCollisionObject Object;
    std::unique_ptr<btCollisionShape> Shape;
    PhysicsWorld* System = nullptr;
    Collider* Owner = nullptr; // null while the body waits in the pool
    const GameObject* Owning = nullptr;
    Transform* Placement = nullptr;
    uint64_t Serial = 0;
    uint64_t Registration = 0; // changes on every registration; 0 in the pool
    uint32_t MovedPass = 0;    // the overlap pass that must re-test this body's pairs
    uint32_t DenseIndex = 0;   // place among the registered bodies (and their watches)
    glm::vec3 Scale{1.0f};
    WorldShape World;
    bool Trigger = false;
};

// Whether two placed colliders' shapes overlap (touching counts).
bool ShapesOverlap(const PhysicsBody& a, const PhysicsBody& b);

inline PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<PhysicsBody*>(object->getUserPointer());
}
inline PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

} // namespace ls::detail
