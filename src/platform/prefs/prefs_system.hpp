#pragma once
// PrefsSystem: owns the World's PreferenceStore and writes it at the end of every frame in which
// something changed, and once more when it is destroyed (the program's exit).

#include <filesystem>

#include "platform/prefs/preference_store.hpp"
#include "platform/scene/world.hpp"

namespace ls {

class PrefsSystem : public WorldSystem {
public:
    PrefsSystem() = default; // memory only (tests)
    // Loads <dataDirectory>/prefs.json (see PreferenceStore::Load).
    explicit PrefsSystem(const std::filesystem::path& dataDirectory);
    ~PrefsSystem() override;

    PreferenceStore& Store() { return m_store; }
    // Writes unsaved changes now (the program calls it at exit; the destructor does too).
    bool Flush();

    void OnEndOfFrame(World& world) override;

private:
    PreferenceStore m_store;
};

} // namespace ls
