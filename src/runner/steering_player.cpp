/*
 * Moves and turns a rigid body from touch input in the physics step, once the level-start event
 * has set the state; nothing here sets it back. Enabling must find the touch field and the body
 * first, as the step uses both without a check.
 */
#include "runner/steering_player.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager_base.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"

using BrindleSDK::GameManagerBase;

void Player::OnEnable() {
    GameManagerBase::OnLevelStarted.Subscribe<&Player::OnLevelStarted>(this);
    touchField = GetWorld().FindFirstActive<FixedTouchField>();
    m_Rigidbody = GetComponent<ls::Rigidbody>();
}

void Player::OnDisable() {
    GameManagerBase::OnLevelStarted.Unsubscribe<&Player::OnLevelStarted>(this);
}

void Player::OnLevelStarted() {
    m_GameState = GameState::Gamestarted;
}

void Player::FixedUpdate() {
    if (m_GameState != GameState::Gamestarted) return;
    const float d = touchField->TouchDistance.x;
    // No movement means no pull at all; otherwise z would drift back toward 0.
    if (d == 0.0f) return;

    const float h = GetWorld().Time().FixedDeltaTime;
    const ls::Transform& transform = GetTransform();

    const glm::vec3 p = transform.GetPosition();
    // With lerpr 10 and a 0.02 s step, t is 0.2: from z = 0 and d = 3 the body moves to -0.6. The
    // clamp prevents overshoot.
    const float t = std::clamp(lerpr * h, 0.0f, 1.0f);
    m_Rigidbody->MovePosition({p.x, p.y, p.z + (-d - p.z) * t});

    const glm::vec3 e = transform.GetEulerAngles();
    // A negative authored limit allows no turn (and keeps the clamp's bounds in order).
    const float limit = std::max(maximumRotation, 0.0f);
    // The limit is relative to the current yaw, so turns add up over steps: yaw 90, d 30 and limit
    // 10 give 100.
    const float yaw = std::clamp(e.y + d, e.y - limit, e.y + limit);
    const glm::quat target = ls::EulerToQuat({e.x, yaw, e.z});
    // A 0.02 s step gives 4, cut to 1, so the full turn is made; only steps under 0.005 s turn
    // part of the way.
    const float factor = std::min(200.0f * h, 1.0f);
    m_Rigidbody->MoveRotation(glm::slerp(transform.GetRotation(), target, factor));
}
