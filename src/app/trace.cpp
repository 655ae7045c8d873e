#include "app/trace.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/scene/world.hpp"

namespace lsapp {

TraceWriter::~TraceWriter() {
    Close();
}

bool TraceWriter::Open(const std::string& path, std::string& error) {
    Close();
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
    line["frame"] = m_world ? m_world->FrameCount() : 0;
    // Milliseconds are plenty and keep traces readable and stable.
    double t = m_world ? m_world->Time().UnscaledNow : 0.0;
    line["t"] = std::round(t * 1000.0) / 1000.0;
    line["type"] = type;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    std::string text = line.dump();
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), m_file);
}

void TraceWriter::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

} // namespace lsapp
