// The physics components: colliders join their World's PhysicsWorld while enabled on an active
// object; a Rigidbody queues its moves for the next physics step.

#include "platform/physics/physics_body.hpp"

namespace ls {

namespace {

uint64_t s_nextSerial = 1;
bool s_warnedNoSystem = false;

// Said once per run: a scene without the system would otherwise log for every collider.
void WarnNoPhysics(const Component& c) {
    if (s_warnedNoSystem) return;
    s_warnedNoSystem = true;
    Log::Warning(
        Str(c.GetType().Name, " on '", c.GetName(),
            "': this World has no PhysicsWorld, so colliders, bodies and rays do nothing"));
}

} // namespace

// ---- colliders ------------------------------------------------------------------------------

Collider::Collider(ColliderShape shape) : m_shape(shape), m_serial(s_nextSerial++) {}

Collider::~Collider() {
    Leave();
}

void Collider::OnEnable() {
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>())
        physics->Add(*this);
    else
        WarnNoPhysics(*this);
}

void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroy() {
    Leave();
}

void Collider::Leave() {
    if (m_body) m_body->System->Remove(*this);
}

// ---- kinematic bodies -----------------------------------------------------------------------

void Rigidbody::MovePosition(glm::vec3 worldPosition) {
    m_position = worldPosition;
    Queue();
}

void Rigidbody::MoveRotation(const glm::quat& worldRotation) {
    m_rotation = glm::normalize(worldRotation);
    Queue();
}

void Rigidbody::OnDisable() {
    m_position.reset();
    m_rotation.reset();
}

void Rigidbody::Queue() {
    if (m_queued) return;
    auto* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) return WarnNoPhysics(*this);
    physics->QueueMove(*this);
    m_queued = true;
}

// ---- ray casts on the current World ---------------------------------------------------------

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float length, uint32_t layerMask,
                      RaycastHit* hit, RayTriggers triggers) {
    World* world = World::Current();
    if (!world) return false;
    auto* physics = world->GetSystem<PhysicsWorld>();
    if (!physics) {
        if (!s_warnedNoSystem) {
            s_warnedNoSystem = true;
            Log::Warning(
                "Physics::Raycast: the current World has no PhysicsWorld; rays hit nothing");
        }
        return false;
    }
    return physics->Raycast(origin, direction, length, layerMask, hit, triggers);
}

} // namespace ls
