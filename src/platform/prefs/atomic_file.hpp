#pragma once
// Writing a file so that a crash never leaves it half-written: the contents go to <file>.tmp,
// which is flushed, fsync'ed and renamed over <file>; then the directory is synced.

#include <filesystem>
#include <string>
#include <string_view>

namespace ls {

// Creates the parent directory when missing. On failure returns false, leaves <file> as it
// was, removes a temp file it made, and sets `error` to what failed (naming the path).
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         std::string& error);

// Renames a bad file aside as <file>.<tag>-<UTC yyyymmdd-hhmmss>[-n], never over another file.
// Returns the new path, or an empty path (and `error`) when it could not be moved.
std::filesystem::path KeepFileAside(const std::filesystem::path& file, std::string_view tag,
                                    std::string& error);

} // namespace ls
