#pragma once
// The trace of a headless run: one JSON object a line, each with the frame, the time (real
// seconds since start, so a paused game still moves on) and a type.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace ls {
class World;
}

namespace lsapp {

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_file != nullptr; }
    void SetWorld(const ls::World* world) { m_world = world; }

    // Adds "frame", "t" and "type" and writes the line.
    void Write(const std::string& type, nlohmann::json fields = nlohmann::json::object());
    void Close();

private:
    std::FILE* m_file = nullptr;
    const ls::World* m_world = nullptr;
};

} // namespace lsapp
