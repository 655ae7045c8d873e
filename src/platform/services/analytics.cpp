/*
 * Queues progression events in m_events and appends each to a file as one line of JSON, in the
 * order sent. NewProgressionEvent stamps and stores an event; once Initialize has run,
 * WritePending passes the unwritten ones to Append and then trims old written ones. m_written
 * splits the queue: events before that index are done, the rest wait for the next attempt.
 */
#include "platform/services/analytics.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/scene/log.hpp"
#include "platform/scene/world.hpp"
#include "platform/services/services_system.hpp"

namespace ls {

const char* ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    return "?";
}

// An empty clock falls back to SystemNow, so m_clock can be called unchecked.
Analytics::Analytics(std::filesystem::path file, WallClock clock)
    : m_file(std::move(file)), m_clock(clock ? std::move(clock) : WallClock(SystemNow)) {}

Analytics& Analytics::Current() {
    if (World* world = World::Current())
        if (ServicesSystem* system = world->GetSystem<ServicesSystem>())
            return system->GetAnalytics();
    static Analytics fallback;
    return fallback;
}

void Analytics::Initialize() {
    if (m_initialized) return;
    m_initialized = true;
    WritePending();
}

void Analytics::WritePending() {
    // In order: an event waits while an earlier one could not be written.
    while (m_written < m_events.size() && Append(m_events[m_written]))
        ++m_written;
    // Only written events are dropped, oldest first. With 70 events all written, 6 go and
    // m_written becomes 64; with 3 of 70 written, 3 go and m_written becomes 0.
    const size_t drop = std::min(
        m_written, m_events.size() > RecentEvents ? m_events.size() - RecentEvents : size_t(0));
    if (drop > 0) {
        m_events.erase(m_events.begin(), m_events.begin() + std::ptrdiff_t(drop));
        m_written -= drop;
    }
}

void Analytics::SetRecorder(std::function<void(const ProgressionEvent&)> recorder) {
    m_recorder = std::move(recorder);
}

void Analytics::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    m_events.push_back({status, std::string(progression), m_clock()});
    // The reference points into m_events, so it is used before WritePending, which may erase
    // elements.
    const ProgressionEvent& e = m_events.back();
    if (m_recorder) m_recorder(e);
    if (m_initialized) WritePending();
}

bool Analytics::Append(const ProgressionEvent& e) {
    // With no file an event counts as written, so memory-only events are trimmed too.
    if (m_file.empty()) return true;
    nlohmann::json line = {{"time", FormatUtc(e.Time)},
                           {"event", "progression"},
                           {"status", ToString(e.Status)},
                           {"name", e.Name}};
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code ec;
    if (!m_file.parent_path().empty())
        std::filesystem::create_directories(m_file.parent_path(), ec);
    std::FILE* f = std::fopen(m_file.c_str(), "a+b");
    bool ok = f != nullptr;
    // A line cut short by an earlier failed write is ended first, so every event is a line.
    if (ok && std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) != '\n')
        ok = std::fputc('\n', f) != EOF;
    ok = ok && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    int err = errno;
    // Buffered text may be written out only on closing, so a failed fclose counts as a failed
    // write.
    if (f && std::fclose(f) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        if (!m_failing)
            Log::Error(Str("analytics: ", m_file.string(), ": cannot append: ", std::strerror(err),
                           "; events are kept and written when it works again"));
        m_failing = true;
        return false;
    }
    m_failing = false;
    return true;
}

} // namespace ls
