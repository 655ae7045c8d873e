/*
 * Shows or hides the wind effect object by the runner's path speed. Awake caches the game manager,
 * and each level load fetches the runner's follower and hides the wind. CheckForWindEffect uses
 * both, so it must run after a load.
 */
#include "feedback/winf_effect.hpp"

#include "core/game_config.hpp"
#include "platform/render/particle_effect.hpp"
#include "platform/scene/game_object.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameConfig;
using BrindleSDK::GameManagerBase;

void WinfEffect::Reflect(ls::FieldTable<WinfEffect>& t) {
    t.Field("GameStarted", &WinfEffect::GameStarted);
}

void WinfEffect::Awake() {
    GM = BrindleSDK::GameManager::Instance();
}

void WinfEffect::OnEnable() {
    GameManagerBase::OnLevelLoaded.Subscribe<&WinfEffect::OnlevelLoad>(this);
}

void WinfEffect::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&WinfEffect::OnlevelLoad>(this);
}

void WinfEffect::OnlevelLoad() {
    Follower = PlayerV2::Instance->GetGameObject().GetComponent<ls::PathFollower>();
    GM->GloabalReferences.WindFieldEffect->GetGameObject().SetActive(false);
}

void WinfEffect::CheckForWindEffect() {
    ls::Log::Debug("Calling functions");
    const float speed = Follower->GetFollowSpeed();
    ls::GameObject& wind = GM->GloabalReferences.WindFieldEffect->GetGameObject();
    const bool fast = speed >= GameConfig::Instance()->Gameplay.MaxSpeedForWindEffect;
    // Acts only on a change: with a limit of 10, speed 10 turns hidden wind on and 11 then leaves
    // it alone.
    if (fast != wind.ActiveSelf()) wind.SetActive(fast);
}
