#pragma once
// GameManager: owns the life of a level. It builds the level chosen by the stored level number
// from the configured template list, and moves on to the next level or plays the same again.

#include "core/game_manager_base.hpp"
#include "core/gloabal_references.hpp"

namespace BrindleSDK {

class GameManager : public GameManagerBase {
    LS_OBJECT(GameManager, GameManagerBase, "BrindleSDK.GameManager")
public:
    BrindleSDK::GloabalReferences GloabalReferences;

    // Replaces the live level by the one for the stored level number, then raises
    // OnLevelLoaded and clears the outcome flags.
    void LoadLevel() override;
    void StartEndSequence() override;
    void StartLevel() override;
    void LevelComplete() override;
    void LevelFail() override;
    void ResetLevel() override;

    // ResetLvl, then a new load of the same level number.
    void RestartLevel();
    // Stores the next level number, then loads.
    void NextLevel();
    // Goes one level back, never below level 1. No code calls it; it is there for bindings.
    void Previouslevel();

    // First load of the run, then the vibration service.
    void Start() override;

    static void Reflect(ls::FieldTable<GameManager>& t) {
        t.Field("GloabalReferences", &GameManager::GloabalReferences);
    }
};

} // namespace BrindleSDK
