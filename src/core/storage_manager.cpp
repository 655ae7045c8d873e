/*
 * Reads and writes the saved level, currency and settings flags straight through the current
 * preference store. Getters fall back to a default when a key is absent. Setting the level or the
 * currency also tells the rest of the game, after the store has been written, so a listener that
 * reads the value back gets the new one.
 */
#include "core/storage_manager.hpp"

#include <algorithm>

#include "core/extension_methods.hpp"
#include "core/game_manager.hpp"
#include "core/prefs_bool.hpp"
#include "core/storage_keys.hpp"
#include "platform/prefs/preference_store.hpp"

namespace {
// Looked up on each call and not kept, so reads and writes follow whichever store is current.
ls::PreferenceStore& Store() {
    return ls::PreferenceStore::Current();
}
bool ReadFlag(const char* key) {
    return Store().GetInt(key, 0) != 0;
}
void WriteFlag(const char* key, bool value) {
    Store().SetInt(key, ExtensionMethods::ToInt(value));
}
} // namespace

// ---- StorageManagerBase -------------------------------------------------------------------------

int StorageManagerBase::CurrentLevel() const {
    // Clamping happens on reading only: a stored 200 reads as 150 but stays 200 in the store.
    return std::clamp(Store().GetInt(StorageKeys::CurrentLevel, 0), MinLevel, MaxLevel);
}

void StorageManagerBase::CurrentLevel(int value) {
    Store().SetInt(StorageKeys::CurrentLevel, value);
    LevelNumberStored.Raise();
}

// ---- StorageManager -----------------------------------------------------------------------------

void StorageManager::ResetPrefs() {
    // Raises LevelNumberStored while DefaultStartLevel and the currency still hold their old
    // values.
    CurrentLevel(1);
    DefaultStartLevel = 1;
    Wallet.Currency(0);
}

// ---- SettingsVars -------------------------------------------------------------------------------

bool SettingsVars::Music() const {
    return ReadFlag(StorageKeys::Music);
}
void SettingsVars::Music(bool value) {
    WriteFlag(StorageKeys::Music, value);
}
bool SettingsVars::SFX() const {
    return ReadFlag(StorageKeys::SFX);
}
void SettingsVars::SFX(bool value) {
    WriteFlag(StorageKeys::SFX, value);
}
bool SettingsVars::Haptics() const {
    return ReadFlag(StorageKeys::Haptics);
}
void SettingsVars::Haptics(bool value) {
    WriteFlag(StorageKeys::Haptics, value);
}

// ---- CurrencyStruct -----------------------------------------------------------------------------

int CurrencyStruct::Currency() const {
    return Store().GetInt(StorageKeys::Currency, 0);
}

void CurrencyStruct::Currency(int value) {
    Store().SetInt(StorageKeys::Currency, value);
    BrindleSDK::GameManager::Instance()->CurrencyChanged(value);
}

void CurrencyStruct::Increment() {
    Currency(Currency() + 1);
}

// ---- PrefsBool ----------------------------------------------------------------------------------

bool PrefsBool::GetBool(std::string_view key, bool i_Default) {
    // The default serves only an absent key. A stored value is true only when it is 1, where
    // ReadFlag takes anything but 0.
    if (!Store().HasKey(key)) return i_Default;
    return Store().GetInt(key, 0) == 1;
}

void PrefsBool::SetBool(std::string_view key, bool state) {
    Store().SetInt(key, ExtensionMethods::ToInt(state));
}
