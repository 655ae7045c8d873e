#pragma once
// PreferenceStore: typed values by key, like a phone's preference store. One key holds one value
// of one type; reading it as another type gives the caller's default. See prefs.hpp.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ls {

enum class PrefType { None, Int, Float, String };

class PreferenceStore {
public:
    PreferenceStore() = default; // in memory until Load binds a file
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store of World::Current()'s PrefsSystem; without one, a memory-only store shared by
    // the process (a warning says so once).
    static PreferenceStore& Current();

    // ---- values ---------------------------------------------------------------------------------
    bool HasKey(std::string_view key) const;
    PrefType TypeOf(std::string_view key) const; // None when absent
    std::vector<std::string> Keys() const;       // sorted

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting the value a key already holds changes nothing (and writes nothing).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);             // NaN and infinities are refused
    void SetString(std::string_view key, std::string_view value); // invalid UTF-8 is refused
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // ---- the file -------------------------------------------------------------------------------
    // Binds the store to `file` and replaces its values with the file's. A missing file gives an
    // empty store. Returns false when the file was bad in any way, with one error logged and the
    // file renamed aside as it was: one that is not JSON of the store's shape (unreadable, cut
    // short) leaves the store empty; one with a few bad entries (a value of the wrong type or
    // out of range) keeps its good entries, and they are written back at the next save.
    bool Load(const std::filesystem::path& file);
    const std::filesystem::path& File() const { return m_file; } // empty: memory only
    // Where a bad file was put by the last Load (empty when none).
    const std::filesystem::path& KeptAsideFile() const { return m_keptAside; }

    // True when values changed since the last successful write.
    bool IsDirty() const { return m_dirty; }
    // Writes now (when bound to a file). False on failure, logged with the file and the reason;
    // the old file is then untouched and the changes stay pending.
    bool Save();
    // Saves when something changed since the last attempt: what the end of a frame calls, so a
    // failing disk is reported once per change instead of every frame.
    bool SaveIfChanged();

private:
    using Value = std::variant<int, float, std::string>;
    void Put(std::string_view key, Value value);
    // Moves the bad file aside and logs `problems` and `outcome` in one error.
    void KeepAside(const std::string& problems, const std::string& outcome);
    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> m_values;
    std::filesystem::path m_file;
    std::filesystem::path m_keptAside;
    bool m_dirty = false;
    bool m_attemptPending = false; // changed since the last write attempt
    bool m_writeBlocked = false;   // a bad file could not be moved aside: never overwrite it
};

} // namespace ls
