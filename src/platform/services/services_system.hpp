#pragma once
// ServicesSystem: owns the World's Analytics, NotificationScheduler and Haptics, and ticks the
// scheduler with the wall clock every frame.

#include <filesystem>

#include "platform/scene/world.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/notification_scheduler.hpp"

namespace ls {

struct ServicesOptions {
    std::filesystem::path DataDirectory; // empty: nothing is written (tests)
    WallClock Clock = SystemNow;         // headless runs pass a fixed clock
};

class ServicesSystem : public WorldSystem {
public:
    ServicesSystem() : ServicesSystem(ServicesOptions{}) {}
    explicit ServicesSystem(ServicesOptions options);

    Analytics& GetAnalytics() { return m_analytics; }
    NotificationScheduler& GetNotifications() { return m_notifications; }
    Haptics& GetHaptics() { return m_haptics; }

    void OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) override;

private:
    WallClock m_clock;
    Analytics m_analytics;
    NotificationScheduler m_notifications;
    Haptics m_haptics;
};

} // namespace ls
