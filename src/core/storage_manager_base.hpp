#pragma once
// StorageManagerBase: what the game remembers between runs, as properties that read and write
// the preference store on every access. Nothing is cached, so the store is the only truth.

#include "core/currency_struct.hpp"
#include "core/settings_vars.hpp"
#include "core/singleton.hpp"
#include "platform/scene/event.hpp"

class StorageManager;

class StorageManagerBase : public BrindleSDK::Singleton<StorageManager> {
    LS_OBJECT(StorageManagerBase, BrindleSDK::Singleton<StorageManager>, "StorageManagerBase")
public:
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 150;

    int DefaultStartLevel = 1;
    SettingsVars SettingsPanelVariables;
    CurrencyStruct Wallet;

    // The stored level number, read clamped to 1..150 (absent reads as 1).
    int CurrentLevel() const;
    // Stores the value as given, then raises LevelNumberStored.
    void CurrentLevel(int value);
    // Raised after the level number is stored: the HUD refreshes its level label from it, so
    // storage needs to know nothing of the HUD.
    static inline ls::Event<> LevelNumberStored;

    static void Reflect(ls::FieldTable<StorageManagerBase>& t) {
        t.Field("DefaultStartLevel", &StorageManagerBase::DefaultStartLevel);
    }
};
