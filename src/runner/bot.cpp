#include "runner/bot.hpp"

#include "core/game_manager_base.hpp"
#include "platform/scene/world.hpp"

using BrindleSDK::GameManagerBase;

void Bot::OnEnable() {
    m_Follower = GetComponent<ls::PathFollower>();
    m_Animator = GetComponent<ls::Animator>();
    // Sideways spread over the pavement; the walker template hangs its figure 2.6 below the
    // followed point, so the lift puts the feet on the path.
    const int sideways = GetWorld().GetRandom().Range(-2, 2);
    m_Follower->SetOffset(glm::vec2(float(sideways), 2.6f));
    GameManagerBase::OnLevelStarted.Subscribe<&Bot::OnLevelStarted>(this);
}

void Bot::OnDisable() {
    GameManagerBase::OnLevelStarted.Unsubscribe<&Bot::OnLevelStarted>(this);
}

void Bot::OnLevelStarted() {
    m_Follower->SetFollow(true);
    m_Follower->SetFollowSpeed(float(GetWorld().GetRandom().Range(2, 6)));
    m_Animator->SetBool("run", true);
}
