#pragma once
// Notices writes to the data directory (preferences, analytics, notifications) so the browser
// shell can copy it to IndexedDB after each one. It compares each file's size and time with
// the last look; a handful of files, so a look every frame costs next to nothing. Plain C++ so
// it is tested natively.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace ls::web {

class DataWatcher {
public:
    explicit DataWatcher(std::filesystem::path directory);
    // True when a file was written, added or removed since the last call (or the constructor).
    bool Changed();

private:
    using Stamps = std::map<std::string, std::pair<std::uintmax_t, std::int64_t>>;
    Stamps Look() const;

    std::filesystem::path m_directory;
    Stamps m_last;
};

} // namespace ls::web
