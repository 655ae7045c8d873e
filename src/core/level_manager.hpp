#pragma once
// LevelManager: tracks the live level. On every load it is where the level's colour scheme is
// chosen, once colour schemes exist.

#include "core/level.hpp"
#include "core/singleton.hpp"

class LevelManager : public BrindleSDK::Singleton<LevelManager> {
    LS_OBJECT(LevelManager, BrindleSDK::Singleton<LevelManager>, "LevelManager")
public:
    ls::Ref<Level> CurrentLevel;

    void OnLevelLoad();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ls::FieldTable<LevelManager>& t) {
        t.Field("CurrentLevel", &LevelManager::CurrentLevel);
    }
};
