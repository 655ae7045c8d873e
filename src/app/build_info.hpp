#pragma once
// What this program was built from, for --version and bug reports.

#include <string>

namespace lsapp {

// The commit of the source tree (short hash, "-modified" when it had uncommitted changes), or
// "unknown" outside a git checkout. Written at build time.
const char* BuildCommit();
// A hash of every source file the program was built from. Written at build time, in the browser
// build only (which has no linker's build id).
const char* SourceFingerprint();
// "lastseat 0.1.0 (RelWithDebInfo build, commit 0123456789ab)"
std::string VersionText();

} // namespace lsapp
