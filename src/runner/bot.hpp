#pragma once
// Bot: a walking figure on the pavement. From the level start it walks its path at a random
// whole-number speed and never stops; it does not race and never boards the bus.

#include "platform/anim/animator.hpp"
#include "platform/path/path_follower.hpp"

class Bot : public ls::Component {
    LS_OBJECT(Bot, ls::Component, "Bot")
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelStarted();

    ls::Ref<ls::PathFollower> m_Follower;
    ls::Ref<ls::Animator> m_Animator;
};
