/*
 * Builds the services on one clock and one data directory, and each frame hands the scheduler that
 * clock's current time.
 */
#include "platform/services/services_system.hpp"

namespace ls {

namespace {
std::filesystem::path InData(const std::filesystem::path& dir, const char* name) {
    // Joining onto an empty directory would give a relative file name, so empty has to stay empty.
    return dir.empty() ? std::filesystem::path() : dir / name;
}
} // namespace

ServicesSystem::ServicesSystem(ServicesOptions options)
    : m_clock(options.Clock ? options.Clock : WallClock(SystemNow)),
      m_analytics(InData(options.DataDirectory, "analytics.jsonl"), m_clock),
      m_notifications(InData(options.DataDirectory, "notifications.json"), m_clock) {}

void ServicesSystem::OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) {
    m_notifications.Tick(m_clock());
}

} // namespace ls
