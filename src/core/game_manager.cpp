/*
 * Swaps the live level for the one the stored number selects, and steps that number forward or
 * back. Start, RestartLevel, NextLevel and Previouslevel all go through LoadLevel, which takes the
 * number from StorageManager and the template from GameConfig, then records the new level in
 * LevelManager. The stepping methods must therefore store the new number before they load.
 */
#include "core/game_manager.hpp"

#include "core/game_config.hpp"
#include "core/level_manager.hpp"
#include "core/storage_manager.hpp"
#include "platform/content/content.hpp"
#include "platform/services/haptics.hpp"

namespace BrindleSDK {

void GameManager::Start() {
    LoadLevel();
    ls::Haptics::Current().Initialize();
}

void GameManager::LoadLevel() {
    LevelManager* levels = LevelManager::Instance();
    // The old level goes at the end of the frame, so its components still hear this load.
    if (levels->CurrentLevel) levels->CurrentLevel->SelfDestruct();

    int n = StorageManager::Instance()->CurrentLevel();
    GameConfig* config = GameConfig::Instance();
    if (!config) return; // the asset lookup has logged what is missing
    const auto& prefabs = config->Levels.LevelsPrefabs;
    if (prefabs.empty()) {
        ls::Log::Error("GameManager: GameConfig.Levels.LevelsPrefabs is empty; no level to load");
        return;
    }
    // Levels count from 1 and the list repeats: with 3 templates, level 3 uses entry 2 and level 4
    // entry 0.
    const ls::TemplateRef& chosen = prefabs[size_t((n - 1) % int(prefabs.size()))];
    if (!chosen) {
        ls::Log::Error(ls::Str("GameManager: GameConfig.Levels.LevelsPrefabs/",
                               (n - 1) % int(prefabs.size()), " names no template"));
        return;
    }
    ls::GameObject* root = ls::Instantiate(GetWorld(), chosen);
    if (!root) return; // the content loader has logged why
    Level* level = root->GetComponent<Level>();
    if (!level) {
        // Untracked, it could never be unloaded again: better no level than one that piles up.
        ls::Log::Error(ls::Str("GameManager: level template '", ls::TemplateName(chosen),
                               "' has no Level component on its root; not loaded"));
        GetWorld().Destroy(*root);
        return;
    }
    // Recorded before the event below, so its listeners already find the new level as current.
    levels->CurrentLevel = level;

    // Raises OnLevelLoaded. The flags are cleared after it, so listeners still read the previous
    // outcome.
    GameManagerBase::LoadLevel();
    GloabalReferences.LevelCompleted = false;
    GloabalReferences.LevelFailed = false;
}

void GameManager::StartEndSequence() {
    GameManagerBase::StartEndSequence();
}
void GameManager::StartLevel() {
    GameManagerBase::StartLevel();
}
void GameManager::LevelComplete() {
    GameManagerBase::LevelComplete();
}
void GameManager::LevelFail() {
    GameManagerBase::LevelFail();
}
void GameManager::ResetLevel() {
    GameManagerBase::ResetLevel();
}

void GameManager::RestartLevel() {
    // ResetLvl goes out while the old level is still the current one.
    ResetLevel();
    LoadLevel();
    ls::Log::Debug("level Reset");
}

void GameManager::NextLevel() {
    StorageManager* storage = StorageManager::Instance();
    // The number may grow past the template count; LoadLevel wraps it.
    storage->CurrentLevel(storage->CurrentLevel() + 1);
    LoadLevel();
}

void GameManager::Previouslevel() {
    StorageManager* storage = StorageManager::Instance();
    // At level 1 nothing is stored or reloaded.
    if (storage->CurrentLevel() < 2) return;
    storage->CurrentLevel(storage->CurrentLevel() - 1);
    LoadLevel();
}

} // namespace BrindleSDK
