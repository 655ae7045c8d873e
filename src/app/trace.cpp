/*
 * Writes the trace line by line through a C stream and remembers the first failure until the file
 * is closed. Open starts a file, Write adds to it, and Close(error) gives the verdict on the whole
 * trace.
 */
#include "app/trace.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"

namespace lsapp {

TraceWriter::~TraceWriter() {
    Close();
}

bool TraceWriter::Open(const std::string& path, std::string& error) {
    // Comes before the path and error are replaced, since closing an earlier file still uses them.
    Close();
    m_path = path;
    m_error.clear();
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = "cannot write the trace to " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void TraceWriter::Write(const std::string& type, nlohmann::json fields) {
    if (!m_file) return;
    nlohmann::json line = nlohmann::json::object();
    // Before SetWorld there is no clock, so such lines carry frame 0 and time 0.
    line["frame"] = m_world ? m_world->FrameCount() : 0;
    // Milliseconds are plenty and keep traces readable and stable.
    double t = m_world ? m_world->Time().UnscaledNow : 0.0;
    // For example 1.23456 becomes 1234.56, rounds to 1235 and is written as 1.235.
    line["t"] = std::round(t * 1000.0) / 1000.0;
    line["type"] = type;
    // Copied last, so a field named "frame", "t" or "type" would replace the value set above.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    std::string text = line.dump();
    text += '\n';
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() && m_error.empty())
        m_error = std::strerror(errno);
}

bool TraceWriter::Close(std::string& error) {
    if (!m_file) return true;
    // The stream buffers, so a full disk may show only at this flush or at the close.
    if (std::fflush(m_file) != 0 && m_error.empty()) m_error = std::strerror(errno);
    if (std::fclose(m_file) != 0 && m_error.empty()) m_error = std::strerror(errno);
    // The stream is gone even when fclose fails, so it must not be used again. A further Close
    // returns true; the failure is told once.
    m_file = nullptr;
    if (m_error.empty()) return true;
    error = "cannot write the trace to " + m_path + ": " + m_error;
    return false;
}

void TraceWriter::Close() {
    std::string ignored;
    Close(ignored);
}

} // namespace lsapp
