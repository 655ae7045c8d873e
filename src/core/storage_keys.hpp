#pragma once
// The keys under which the game keeps its state in the preference store. Stored values are the
// game's save format: never rename them.

namespace StorageKeys {
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* Currency = "Currency";
inline constexpr const char* Music = "Music";
inline constexpr const char* SFX = "SFX";
inline constexpr const char* Haptics = "Haptics";
// First-run marker; only its presence counts.
inline constexpr const char* Welcome = "welcome";
} // namespace StorageKeys
