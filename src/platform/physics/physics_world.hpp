#pragma once
// PhysicsWorld: the World's physics system (one per World), which owns the collision world,
// keeps the colliders' placements, applies body moves and delivers trigger events. What the
// components and ray casts offer is in physics.hpp.

#include <memory>

#include "platform/physics/physics.hpp"
#include "platform/scene/world.hpp"

namespace ls {

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float length,
                 uint32_t layerMask = AllLayers, RaycastHit* hit = nullptr,
                 RayTriggers triggers = RayTriggers::Hit) const;

    // Brings every moved collider's placement up to date; the frame does this by itself.
    void SyncTransforms();
    int ColliderCount() const;
    int OverlapCount() const; // trigger pairs overlapping after the last step

    // Frame hooks: placements are synced at the start of the frame (so rays cast in FixedUpdate
    // see where things were drawn) and in the step, which also applies body moves and delivers
    // trigger events.
    void OnInput(World& world) override;
    void OnPhysicsStep(World& world, float step) override;

    // Used by the components.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void QueueMove(Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ls
