// notifications.json: read as `lastseat notifications` reads it and as the scheduler loads it;
// a schedule that reads is written and must read back the same.
#include "fuzz_support.hpp"
#include "platform/services/notification_scheduler.hpp"

// Tries one input on two readers of the same file. The first reading, if it succeeds, is
// formatted, written to again.json and read once more, and the two written texts are compared. The
// scheduler is then built on the input's own file, whether or not the first reading accepted it.
// The clock is fixed, so equal bytes meet equal times.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = lsfuzz::ScratchDir() / "notifications";
    std::filesystem::remove_all(dir);
    const auto file = dir / "notifications.json";
    lsfuzz::WriteFile(file, lsfuzz::Bytes(data, size));
    ls::WallTime now;
    ls::ParseUtc("2026-01-01T09:00:00Z", now);

    ls::NotificationSchedule schedule;
    std::string error;
    if (ls::ReadNotificationSchedule(file, schedule, error)) {
        (void)ls::FormatNotificationSchedule(schedule, now);
        const std::string written = ls::WriteNotificationSchedule(schedule);
        lsfuzz::WriteFile(dir / "again.json", written);
        ls::NotificationSchedule reread;
        if (!ls::ReadNotificationSchedule(dir / "again.json", reread, error))
            lsfuzz::Broken("a written schedule does not read back");
        if (ls::WriteNotificationSchedule(reread) != written)
            lsfuzz::Broken("a written schedule reads back different");
    }
    ls::NotificationScheduler scheduler(file, [now] { return now; });
    // Set for 30 hours after the fixed start, so the Tick at 31 hours comes an hour past it.
    scheduler.Schedule({"t", "x", now + std::chrono::hours(30), "channel_id"});
    scheduler.Tick(now + std::chrono::hours(31));
    return 0;
}
