#pragma once
// Where the game keeps its files (prefs.json, analytics.jsonl, notifications.json).

#include <filesystem>
#include <string_view>

namespace ls {

// $XDG_DATA_HOME/lastseat when that is an absolute path, else $HOME/.local/share/lastseat,
// else ./lastseat-data (with a warning: no home to write to).
std::filesystem::path DefaultDataDirectory();
// `--data-dir` when given (non-empty), else DefaultDataDirectory().
std::filesystem::path ResolveDataDirectory(std::string_view commandLineValue);

} // namespace ls
