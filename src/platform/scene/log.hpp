#pragma once
// The log: four levels, any number of sinks. The default sink prints to stderr at or above
// its threshold; tests and the trace add their own sinks to capture what was said.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Write(LogLevel level, std::string_view message);

    // Sinks see every line, whatever the console threshold; they are called in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // What the console (stderr) shows: lines at this level or more severe. Default: Warning.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    static void SetConsoleEnabled(bool enabled);
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    // Lines of this level whose text contains `needle`.
    int Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    int m_sink;
};

// Str("level ", 3) == "level 3": a small stand-in for std::format, which g++ 12 lacks.
template <class... Args> std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

} // namespace ls
