/*
 * Binds the store's file handling to the system's lifetime; Flush retries a failed save, while the
 * frame hook waits for another change.
 */
#include "platform/prefs/prefs_system.hpp"

namespace ls {

PrefsSystem::PrefsSystem(const std::filesystem::path& dataDirectory) {
    m_store.Load(dataDirectory / "prefs.json");
}

PrefsSystem::~PrefsSystem() {
    Flush();
}

bool PrefsSystem::Flush() {
    return !m_store.IsDirty() || m_store.Save();
}

void PrefsSystem::OnEndOfFrame(World& world) {
    m_store.SaveIfChanged();
}

} // namespace ls
