#pragma once
// NotificationScheduler: local notifications the game schedules for later. The schedule (and the
// channels) live in notifications.json, rewritten atomically on every change (or once for a
// batch of changes); a notification
// whose fire time passes while the game runs is shown at the next Tick and leaves the schedule.
// Ones that fell due while the game was not running are dropped at load with an info line.
//
// notifications.json:
//   {"channels": [{"Id": "channel_id", "Name": "Default Channel", "Description": "...",
//                  "Importance": 3}],
//    "scheduled": [{"Id": 1, "Title": "...", "Text": "...", "FireTime": "2024-...Z",
//                   "ChannelId": "channel_id"}]}

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/wall_clock.hpp"

namespace ls {

// Android's importance levels, which the game's channel names by number (3 = Default).
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4, Max = 5 };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
};

struct Notification {
    std::string Title;
    std::string Text;
    WallTime FireTime;
    std::string ChannelId;
    int Id = 0; // given by Schedule
};

struct NotificationSchedule {
    std::vector<NotificationChannel> Channels;
    std::vector<Notification> Scheduled; // in fire-time order
};

// Shows a due notification. Returns false when it could not (the scheduler then logs it).
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual std::string_view Name() const = 0;
    virtual bool Show(const Notification& notification, const NotificationChannel* channel) = 0;
    // Called every Tick (reaping finished helpers and the like).
    virtual void Poll() {}
};

struct NotificationRecord {
    enum class Kind { Scheduled, Cancelled, Shown };
    Kind What = Kind::Scheduled;
    Notification Item;
};
const char* ToString(NotificationRecord::Kind kind);

class NotificationScheduler {
public:
    // Loads `file` when given (empty: memory only). A bad file is kept aside with an error.
    explicit NotificationScheduler(std::filesystem::path file = {}, WallClock clock = SystemNow);
    ~NotificationScheduler();

    // The scheduler of World::Current()'s ServicesSystem; without one, a memory-only instance.
    static NotificationScheduler& Current();

    WallTime Now() const { return m_clock(); }

    // ---- what the game calls
    // ----------------------------------------------------------------------
    void CancelAllScheduled();
    // Adds or replaces (by Id) a channel.
    void RegisterChannel(NotificationChannel channel);
    // Schedules on a channel; returns the notification's id. An unregistered channel is
    // warned about and the notification kept.
    int Schedule(Notification notification);

    // While one is alive, changes are kept and written to the file once, when the last batch
    // ends: one game action that cancels and schedules (a start) writes the schedule once.
    class WriteBatch {
    public:
        explicit WriteBatch(NotificationScheduler& scheduler) : m_scheduler(scheduler) {
            ++m_scheduler.m_batches;
        }
        ~WriteBatch() {
            if (--m_scheduler.m_batches == 0 && m_scheduler.m_unsaved) m_scheduler.Persist();
        }
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

    private:
        NotificationScheduler& m_scheduler;
    };

    const NotificationSchedule& Get() const { return m_schedule; }

    // ---- the running game ---------------------------------------------------------------------
    // Shows (or logs) every notification due at `now`, in fire-time order.
    void Tick(WallTime now);
    void SetPresenter(std::unique_ptr<NotificationPresenter> presenter);
    void SetRecorder(std::function<void(const NotificationRecord&)> recorder);
    const std::filesystem::path& File() const { return m_file; }

private:
    void Record(NotificationRecord::Kind kind, const Notification& n);
    void Persist();
    int NextId();

    std::filesystem::path m_file;
    WallClock m_clock;
    NotificationSchedule m_schedule;
    std::unique_ptr<NotificationPresenter> m_presenter;
    std::function<void(const NotificationRecord&)> m_recorder;
    int m_nextId = 1;
    bool m_writeBlocked = false; // a bad file could not be moved aside
    int m_batches = 0;           // live WriteBatches
    bool m_unsaved = false;      // changed during a batch
};

// ---- the schedule file --------------------------------------------------------------------------
// Reads a schedule file without changing it; a missing file is an empty schedule. False (and
// `error` naming the file and the JSON path) on a bad file.
bool ReadNotificationSchedule(const std::filesystem::path& file, NotificationSchedule& out,
                              std::string& error);
std::string WriteNotificationSchedule(const NotificationSchedule& schedule);
// One line per notification for `lastseat notifications`: time, "in 29h 59m" or "due", channel,
// title and text.
std::string FormatNotificationSchedule(const NotificationSchedule& schedule, WallTime now);

} // namespace ls
