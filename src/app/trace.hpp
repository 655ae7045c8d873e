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

    // Adds "frame", "t" and "type" and writes the line. A failed write (a full disk) is kept
    // and told by Close, so a lost trace never passes for a good one.
    void Write(const std::string& type, nlohmann::json fields = nlohmann::json::object());
    // Closes the file; false with `error` when any write or the close failed.
    bool Close(std::string& error);
    void Close();

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_error; // the first failure
    const ls::World* m_world = nullptr;
};

} // namespace lsapp
