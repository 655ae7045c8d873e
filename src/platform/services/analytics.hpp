#pragma once
// Analytics: progression events of the levels, appended as JSON lines to analytics.jsonl:
//   {"time":"2024-05-01T10:00:10.250Z","event":"progression","status":"Start","name":"Level 1"}

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/wall_clock.hpp"

namespace ls {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ToString(ProgressionStatus status);

struct ProgressionEvent {
    ProgressionStatus Status = ProgressionStatus::Start;
    std::string Name;
    WallTime Time;
};

class Analytics {
public:
    // `file` empty: events are kept in memory and recorded only.
    explicit Analytics(std::filesystem::path file = {}, WallClock clock = SystemNow);

    // The Analytics of World::Current()'s ServicesSystem; without one, a memory-only instance.
    static Analytics& Current();

    // Starts writing; a second call does nothing. Events sent earlier are written then.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    // One event with its status and first progression name. A failed write is logged once per
    // run of failures; the event is kept until it is written.
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression);

    // The recent events (at most RecentEvents once written) and every one not yet written: a
    // long session does not keep its whole history in memory.
    static constexpr size_t RecentEvents = 64;
    const std::vector<ProgressionEvent>& Events() const { return m_events; }
    const std::filesystem::path& File() const { return m_file; }
    void SetRecorder(std::function<void(const ProgressionEvent&)> recorder);

private:
    bool Append(const ProgressionEvent& e);
    void WritePending();

    std::filesystem::path m_file;
    WallClock m_clock;
    std::function<void(const ProgressionEvent&)> m_recorder;
    std::vector<ProgressionEvent> m_events;
    size_t m_written = 0; // of m_events, those already in the file
    bool m_initialized = false;
    bool m_failing = false;
};

} // namespace ls
