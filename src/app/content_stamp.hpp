#pragma once
// What the window remembers of the last content that passed every check: the content's hash
// (ls::ContentLibrary::Hash) and the program that checked it. A later start with the same
// program on the same files skips the template check, most of the content's load. A file
// changed since (a broken one above all) hashes differently, so it is checked and reported as
// ever.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/content/content.hpp"

namespace lsapp {

// This program's own file as the system sees it: its place, size and time of writing. A rebuilt
// or reinstalled program checks again, since what passes may have changed with it. 0 when the
// system does not say: then nothing is skipped and nothing recorded.
uint64_t ProgramStamp();

// The content hash recorded in `file` by this program; nothing when there is none, or it is
// damaged, or another program wrote it.
std::optional<uint64_t> ReadContentStamp(const std::filesystem::path& file,
                                         uint64_t program = ProgramStamp());
// Records `contentHash` for this program; written aside and renamed. A failure to write is no
// error: the next start checks again.
void WriteContentStamp(const std::filesystem::path& file, uint64_t contentHash,
                       uint64_t program = ProgramStamp());

// LoadContent (session.hpp) that skips the template check when `stampFile` says this content
// passed before, and records a content that passed every check.
bool LoadStampedContent(const std::filesystem::path& dir, const std::filesystem::path& stampFile,
                        ls::ContentLibrary& library, std::string& errors);

} // namespace lsapp
