/*
 * Snapshots the directory's regular files by name and compares each new snapshot with the stored
 * one.
 */
#include "web/data_watcher.hpp"

#include <system_error>

namespace ls::web {

namespace fs = std::filesystem;

// Look() reads m_directory, so that member must stay declared before m_last.
DataWatcher::DataWatcher(fs::path directory) : m_directory(std::move(directory)), m_last(Look()) {}

DataWatcher::Stamps DataWatcher::Look() const {
    Stamps out;
    std::error_code ec;
    // The error-code overloads don't throw: a missing directory yields an empty snapshot.
    for (fs::directory_iterator it(m_directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto size = it->file_size(fileError);
        const auto time = it->last_write_time(fileError).time_since_epoch().count();
        out[it->path().filename().string()] = {size, std::int64_t(time)};
    }
    return out;
}

bool DataWatcher::Changed() {
    Stamps now = Look();
    if (now == m_last) return false;
    m_last = std::move(now);
    return true;
}

} // namespace ls::web
