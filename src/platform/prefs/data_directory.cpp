/*
 * Picks the directory for the game's files: a non-empty command line value wins as given,
 * otherwise the environment decides. Only the path is built here; nothing is created on disk, and
 * a relative result depends on the working directory.
 */
#include "platform/prefs/data_directory.hpp"

#include <cstdlib>

#include "platform/scene/log.hpp"

namespace ls {

namespace fs = std::filesystem;

fs::path DefaultDataDirectory() {
    // XDG base directory rules: a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "lastseat";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "lastseat";
    Log::Warning("data directory: neither XDG_DATA_HOME nor HOME is set; using ./lastseat-data");
    return fs::path("lastseat-data");
}

fs::path ResolveDataDirectory(std::string_view commandLineValue) {
    if (!commandLineValue.empty()) return fs::path(commandLineValue);
    return DefaultDataDirectory();
}

} // namespace ls
