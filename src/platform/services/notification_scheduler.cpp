/*
 * Keeps a list of notifications sorted by fire time, mirrors it in a JSON file and hands due ones
 * to a presenter. The constructor reads the file through ReadNotificationSchedule; later changes
 * go to m_schedule and then through Persist, which rewrites the whole file unless a WriteBatch is
 * alive, the path is empty or writing is blocked. Tick relies on the sort order to take due
 * entries from the front, saves the shortened list, then shows and records them. Presenter and
 * recorder are optional: without them due notifications are still logged and leave the schedule.
 */
#include "platform/services/notification_scheduler.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/prefs/atomic_file.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/world.hpp"
#include "platform/services/services_system.hpp"

namespace ls {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const char* ToString(NotificationRecord::Kind kind) {
    switch (kind) {
    case NotificationRecord::Kind::Scheduled:
        return "Scheduled";
    case NotificationRecord::Kind::Cancelled:
        return "Cancelled";
    case NotificationRecord::Kind::Shown:
        return "Shown";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// ---- the file
// ----------------------------------------------------------------------------------------

namespace {

// Stable, so notifications with the same fire time keep the order they had in the file or were
// added in.
void SortByFireTime(std::vector<Notification>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Notification& a, const Notification& b) {
        return a.FireTime < b.FireTime;
    });
}

// Reads `key` of `object` into `out`; false with `error` ("/scheduled/0/Title: ...") otherwise.
template <class T>
bool Member(const Json& object, const std::string& where, const char* key, T& out,
            std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        error = Str(where, ": missing \"", key, "\"");
        return false;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) {
            error = Str(where, "/", key, ": expected a string");
            return false;
        }
    } else {
        // Compared as the file's own integer, so 4294967298 does not wrap into 2.
        if (!it->is_number_integer() ||
            (it->is_number_unsigned() &&
             it->template get<unsigned long long>() >
                 static_cast<unsigned long long>(std::numeric_limits<int>::max())) ||
            (!it->is_number_unsigned() &&
             (it->template get<long long>() < std::numeric_limits<int>::min() ||
              it->template get<long long>() > std::numeric_limits<int>::max()))) {
            error = Str(where, "/", key, ": expected an integer from ",
                        std::numeric_limits<int>::min(), " to ", std::numeric_limits<int>::max());
            return false;
        }
    }
    // The range check above makes this conversion lossless for an int.
    out = it->template get<T>();
    return true;
}

bool ParseSchedule(const Json& root, NotificationSchedule& out, std::string& error) {
    if (!root.is_object()) {
        error = "expected an object with \"channels\" and \"scheduled\"";
        return false;
    }
    // Filled first and moved to out only at the end, so a bad entry leaves out unchanged.
    NotificationSchedule s;
    // Both lists are optional: a missing one stays empty, one that is not an array is an error.
    if (auto it = root.find("channels"); it != root.end()) {
        if (!it->is_array()) {
            error = "/channels: expected a list";
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            const std::string where = Str("/channels/", i);
            if (!c.is_object()) {
                error = where + ": expected an object";
                return false;
            }
            NotificationChannel ch;
            int importance = 0;
            // The chain stops at the first bad member, so error names that one.
            if (!Member(c, where, "Id", ch.Id, error) ||
                !Member(c, where, "Name", ch.Name, error) ||
                !Member(c, where, "Description", ch.Description, error) ||
                !Member(c, where, "Importance", importance, error))
                return false;
            // Checked before the cast, so Importance gets a named enumerator, None (0) to Max (5).
            if (importance < 0 || importance > 5) {
                error = Str(where, "/Importance: ", importance, " is not 0 to 5");
                return false;
            }
            ch.Importance = NotificationImportance(importance);
            s.Channels.push_back(std::move(ch));
        }
    }
    if (auto it = root.find("scheduled"); it != root.end()) {
        if (!it->is_array()) {
            error = "/scheduled: expected a list";
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& n = (*it)[i];
            const std::string where = Str("/scheduled/", i);
            if (!n.is_object()) {
                error = where + ": expected an object";
                return false;
            }
            Notification item;
            std::string fire;
            if (!Member(n, where, "Id", item.Id, error) ||
                !Member(n, where, "Title", item.Title, error) ||
                !Member(n, where, "Text", item.Text, error) ||
                !Member(n, where, "FireTime", fire, error) ||
                !Member(n, where, "ChannelId", item.ChannelId, error))
                return false;
            if (!ParseUtc(fire, item.FireTime)) {
                error = Str(where,
                            "/FireTime: expected a UTC time like 2024-05-01T10:00:00.000Z, got \"",
                            fire, "\"");
                return false;
            }
            s.Scheduled.push_back(std::move(item));
        }
    }
    // The file may list entries in any order, but Tick looks only at the front of the list.
    SortByFireTime(s.Scheduled);
    out = std::move(s);
    return true;
}

} // namespace

bool ReadNotificationSchedule(const fs::path& file, NotificationSchedule& out, std::string& error) {
    std::error_code ec;
    if (!fs::exists(fs::status(file, ec))) {
        out = {};
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = Str(file.string(), ": cannot be read");
        return false;
    }
    // The false turns exceptions off: bad text gives a discarded value, tested next. An empty file
    // is caught the same way.
    Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) {
        error = Str(file.string(), ": not valid JSON (truncated or damaged)");
        return false;
    }
    // ParseSchedule names only the place inside the JSON; the file name is put in front here.
    std::string what;
    if (!ParseSchedule(root, out, what)) {
        error = Str(file.string(), ": ", what);
        return false;
    }
    return true;
}

std::string WriteNotificationSchedule(const NotificationSchedule& schedule) {
    // Starts as an array so that an empty list is written as [] and not null, which ParseSchedule
    // would refuse.
    Json channels = Json::array();
    for (const auto& c : schedule.Channels)
        channels.push_back({{"Id", c.Id},
                            {"Name", c.Name},
                            {"Description", c.Description},
                            {"Importance", int(c.Importance)}});
    Json scheduled = Json::array();
    for (const auto& n : schedule.Scheduled)
        scheduled.push_back({{"Id", n.Id},
                             {"Title", n.Title},
                             {"Text", n.Text},
                             {"FireTime", FormatUtc(n.FireTime)},
                             {"ChannelId", n.ChannelId}});
    Json root = {{"channels", channels}, {"scheduled", scheduled}};
    // Invalid UTF-8 in a title or text is replaced instead of making dump throw, so one bad string
    // cannot stop the save.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string FormatNotificationSchedule(const NotificationSchedule& schedule, WallTime now) {
    if (schedule.Scheduled.empty()) return "no notifications scheduled\n";
    std::string out;
    for (const auto& n : schedule.Scheduled) {
        std::string when = "due";
        // Same boundary as Tick: a fire time equal to now is already due.
        if (n.FireTime > now) {
            // Fractions of a second are cut off. 107999 s gives "in 29h 59m", 125 s gives "in 2m
            // 5s" and 0.4 s gives "in 0s".
            const long long s =
                std::chrono::duration_cast<std::chrono::seconds>(n.FireTime - now).count();
            when = s >= 3600 ? Str("in ", s / 3600, "h ", (s % 3600) / 60, "m")
                   : s >= 60 ? Str("in ", s / 60, "m ", s % 60, "s")
                             : Str("in ", s, "s");
        }
        out += Str(FormatUtc(n.FireTime), "  ", when, "  [", n.ChannelId, "]  ", n.Title, " | ",
                   n.Text, "\n");
    }
    return out;
}

// ---- the scheduler
// ------------------------------------------------------------------------------------

NotificationScheduler::NotificationScheduler(fs::path file, WallClock clock)
    : m_file(std::move(file)), m_clock(clock ? std::move(clock) : WallClock(SystemNow)) {
    if (m_file.empty()) return;
    std::string error;
    NotificationSchedule loaded;
    if (!ReadNotificationSchedule(m_file, loaded, error)) {
        std::string asideError;
        std::string aside = KeepFileAside(m_file, "corrupt", asideError).filename().string();
        if (aside.empty()) {
            // Writing over it would lose what it holds.
            m_writeBlocked = true;
            Log::Error(Str("notifications: ", error, "; ", asideError,
                           "; the schedule will not be saved this run"));
        } else {
            Log::Error(Str("notifications: ", error, "; kept as ", aside,
                           "; starting with an empty schedule"));
        }
        // m_schedule is still empty here and m_nextId is 1, so ids start afresh.
        return;
    }
    m_schedule.Channels = std::move(loaded.Channels);
    const WallTime now = m_clock();
    bool dropped = false;
    // The entries arrive sorted from ReadNotificationSchedule, so appending the ones that remain
    // keeps fire-time order.
    for (auto& n : loaded.Scheduled) {
        // Dropped entries count too: ids 3 and 7 in the file make the next id 8. At the int
        // maximum the counter stays put, since adding 1 would overflow, and NextId searches
        // instead.
        if (n.Id >= m_nextId) m_nextId = n.Id < std::numeric_limits<int>::max() ? n.Id + 1 : n.Id;
        if (n.FireTime <= now) {
            Log::Info(Str("notifications: \"", n.Title, "\" fell due at ", FormatUtc(n.FireTime),
                          " while the game was not running; dropped"));
            dropped = true;
        } else {
            m_schedule.Scheduled.push_back(std::move(n));
        }
    }
    // Saves the removal, so the same entries are not reported as dropped again at the next start.
    if (dropped) Persist();
}

NotificationScheduler::~NotificationScheduler() = default;

NotificationScheduler& NotificationScheduler::Current() {
    if (World* world = World::Current())
        if (ServicesSystem* system = world->GetSystem<ServicesSystem>())
            return system->GetNotifications();
    // Default-constructed, so it has no file; callers without a world share this one schedule.
    static NotificationScheduler fallback;
    return fallback;
}

void NotificationScheduler::SetPresenter(std::unique_ptr<NotificationPresenter> presenter) {
    // Takes ownership and destroys the previous presenter. A NotifySendPresenter waits for its
    // helpers when destroyed, so replacing one can block. Null means that due notifications are
    // only logged.
    m_presenter = std::move(presenter);
}

void NotificationScheduler::SetRecorder(std::function<void(const NotificationRecord&)> recorder) {
    m_recorder = std::move(recorder);
}

void NotificationScheduler::Record(NotificationRecord::Kind kind, const Notification& n) {
    if (m_recorder) m_recorder({kind, n});
}

void NotificationScheduler::Persist() {
    // Comes first, so a memory-only or blocked scheduler does not mark itself unsaved.
    if (m_file.empty() || m_writeBlocked) return;
    // During a batch this only marks the change. The last WriteBatch to end lowers m_batches to 0
    // and calls back here, which clears the mark and writes. With nested batches, going from 2 to
    // 1 writes nothing.
    m_unsaved = m_batches > 0;
    if (m_unsaved) return;
    std::string error;
    // A failed write leaves the schedule in memory as it is, and the next change tries to write
    // all of it again.
    if (!WriteFileAtomically(m_file, WriteNotificationSchedule(m_schedule), error))
        Log::Error(Str("notifications: schedule not saved: ", error));
}

void NotificationScheduler::CancelAllScheduled() {
    // Nothing to cancel means no file write and no records.
    if (m_schedule.Scheduled.empty()) return;
    // Moved out first, so the recorder runs when the list is already empty, and a recorder that
    // schedules something new does not disturb the loop below.
    std::vector<Notification> cancelled = std::move(m_schedule.Scheduled);
    m_schedule.Scheduled.clear();
    Persist();
    for (const auto& n : cancelled)
        Record(NotificationRecord::Kind::Cancelled, n);
}

void NotificationScheduler::RegisterChannel(NotificationChannel channel) {
    for (auto& c : m_schedule.Channels)
        if (c.Id == channel.Id) {
            // Registering an identical channel again costs no file write.
            if (c.Name == channel.Name && c.Description == channel.Description &&
                c.Importance == channel.Importance)
                return;
            // Replaced in place, so the channel keeps its position in the list.
            c = std::move(channel);
            Persist();
            return;
        }
    m_schedule.Channels.push_back(std::move(channel));
    Persist();
}

int NotificationScheduler::Schedule(Notification notification) {
    const bool known =
        std::any_of(m_schedule.Channels.begin(), m_schedule.Channels.end(),
                    [&](const NotificationChannel& c) { return c.Id == notification.ChannelId; });
    if (!known)
        Log::Warning(Str("notifications: \"", notification.Title, "\" is on channel \"",
                         notification.ChannelId, "\", which is not registered"));
    // Overwrites any id the caller set.
    notification.Id = NextId();
    // Stores a copy, because sorting moves the elements about and notification is still needed for
    // the record and the returned id. A fire time already past is accepted and comes due at the
    // next Tick.
    m_schedule.Scheduled.push_back(notification);
    SortByFireTime(m_schedule.Scheduled);
    Persist();
    Record(NotificationRecord::Kind::Scheduled, notification);
    return notification.Id;
}

int NotificationScheduler::NextId() {
    // The counter hands out ids up to 2147483646 and then stays at 2147483647, so from there on
    // each call uses the search below. With 1, 2 and 4 scheduled, that search gives 3.
    if (m_nextId < std::numeric_limits<int>::max()) return m_nextId++;
    // The ids ran out at the top (a file held 2147483647): take the lowest one not in use.
    for (int id = 1;; ++id)
        if (std::none_of(m_schedule.Scheduled.begin(), m_schedule.Scheduled.end(),
                         [&](const Notification& n) { return n.Id == id; }))
            return id;
}

void NotificationScheduler::Tick(WallTime now) {
    // Comes before the early return, so finished helpers are reaped even when nothing is due.
    if (m_presenter) m_presenter->Poll();
    auto& list = m_schedule.Scheduled;
    // The list is sorted, so when its first entry lies in the future, all the others do too.
    if (list.empty() || list.front().FireTime > now) return;
    std::vector<Notification> due;
    // With fire times 10:00 and 10:05, a Tick at 10:03 takes only the first.
    while (!list.empty() && list.front().FireTime <= now) {
        due.push_back(std::move(list.front()));
        list.erase(list.begin());
    }
    Persist(); // before showing: a crash while showing must not show them again
    for (const auto& n : due) {
        // Stays null for an unregistered channel, so Show must accept null. The pointer aims into
        // Channels and is looked up anew for each notification, because a recorder that registers
        // a channel could make the vector move its elements.
        const NotificationChannel* channel = nullptr;
        for (const auto& c : m_schedule.Channels)
            if (c.Id == n.ChannelId) channel = &c;
        // False without a presenter or when it could not show the notification. Either way it is
        // logged and recorded as Shown, and it is not tried again.
        const bool shown = m_presenter && m_presenter->Show(n, channel);
        Log::Info(Str("notification", shown ? Str(" (", m_presenter->Name(), ")") : std::string(),
                      ": ", n.Title, " | ", n.Text));
        Record(NotificationRecord::Kind::Shown, n);
    }
}

} // namespace ls
