#include "traffic/cars.hpp"

#include "platform/physics/physics.hpp"

void Cars::Start() {
    Follower = GetComponent<ls::PathFollower>();
    m_InitialSpeed = Follower->GetFollowSpeed();
}

void Cars::FixedUpdate() {
    // The offset is in world axes on purpose: it lifts the ray off the road, whatever the turn.
    const glm::vec3 origin = GetTransform().GetPosition() + offset;
    const bool blocked = ls::Physics::Raycast(origin, GetTransform().Forward(), LookAheadDistance,
                                              uint32_t(layermask));
    // No braking: the car stands at once and drives off at full speed once the way is clear.
    Follower->SetFollowSpeed(blocked ? 0.0f : m_InitialSpeed);
}

void Cars::Stop() {
    Follower->SetFollowSpeed(0);
}

void Cars::OnTriggerExit(ls::Collider& other) {
    const ls::GameObject& object = other.GetGameObject();
    if (object.CompareTag("player") || object.CompareTag("bot") || object.CompareTag("car"))
        Follower->SetFollowSpeed(m_InitialSpeed);
}
