#pragma once
// LevelManager: tracks the live level and, on every load, draws a colour scheme for it.

#include "core/level.hpp"
#include "core/singleton.hpp"

// The colour schemes live in world/, which builds on core: named here, used in the .cpp only.
class ColorSchemescontainer;

class LevelManager : public BrindleSDK::Singleton<LevelManager> {
    LS_OBJECT(LevelManager, BrindleSDK::Singleton<LevelManager>, "LevelManager")
public:
    ls::Ref<Level> CurrentLevel;
    ls::Ref<ColorSchemescontainer> ColorSchemesContainer; // authored: the game's colour schemes

    void OnLevelLoad();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ls::FieldTable<LevelManager>& t);
};
