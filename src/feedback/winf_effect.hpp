#pragma once
// WinfEffect: the wind streaks around the player's runner, shown while it moves at or above
// the configured speed.

#include "core/game_manager.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/scene/component.hpp"

class WinfEffect : public ls::Component {
    LS_OBJECT(WinfEffect, ls::Component, "WinfEffect")
public:
    bool GameStarted = false; // kept for authored data; nothing reads it
    ls::Ref<ls::PathFollower> Follower;
    ls::Ref<BrindleSDK::GameManager> GM;

    void OnlevelLoad();
    // Called every frame by cameraShake once a level has started.
    void CheckForWindEffect();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ls::FieldTable<WinfEffect>& t);
};
