#include "core/level_manager.hpp"

#include "core/game_manager_base.hpp"

using BrindleSDK::GameManagerBase;

void LevelManager::OnEnable() {
    GameManagerBase::OnLevelLoaded.Subscribe(this, &LevelManager::OnLevelLoad);
}

void LevelManager::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe(this, &LevelManager::OnLevelLoad);
}

void LevelManager::OnLevelLoad() {
    // The level's colour scheme is drawn and applied here; the schemes come with the world look.
}
