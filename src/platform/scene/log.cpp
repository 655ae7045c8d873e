/*
 * Sends each message to stderr, if its level passes the threshold, and then to every registered
 * sink. Settings and sinks live in one shared state reached through State(). LogCapture is itself
 * a sink, registered for as long as the object lives.
 */
#include "platform/scene/log.hpp"

#include <cstdio>

namespace ls {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Warning;
    bool consoleEnabled = true;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "error";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Info:
        return "info";
    case LogLevel::Debug:
        return "debug";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Lower values are more severe: at Warning (1), Error (0) prints and Info (2) does not.
    if (state.consoleEnabled && level <= state.consoleLevel) {
        // The view need not end in a null, so its length bounds the read.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(message.size()), message.data());
    }
    // A sink may remove itself while we call it: walk a copy.
    if (!state.sinks.empty()) {
        auto sinks = state.sinks;
        // A sink removed during this loop before its turn still gets the current line.
        for (auto& entry : sinks)
            entry.sink(level, message);
    }
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    state.sinks.push_back({state.nextId, std::move(sink)});
    return state.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
LogLevel Log::ConsoleLevel() {
    return State().consoleLevel;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    // The sink keeps a bare this, so it must be removed before the object goes.
    m_sink = Log::AddSink([this](LogLevel level, std::string_view text) {
        m_lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sink);
}

// An empty needle is found in every line, so the default counts the whole level.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
    int n = 0;
    for (const auto& line : m_lines)
        if (line.level == level && line.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    for (const auto& line : m_lines)
        if (line.text.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace ls
