#pragma once
// What the window remembers of the last content that passed every check: the content's hash
// (ls::ContentLibrary::Hash) and the program that checked it. A later start with the same
// program on the same files skips the template check, most of the content's load. A file
// changed since (a broken one above all) hashes differently, so it is checked and reported as
// ever. The build makes such a stamp for the content it ships (`lastseat check --ship`), so a
// first start of an installed game skips the check too.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/content/content.hpp"

namespace lsapp {

// Which program this is: its build's id (the linker's note, a hash of the linked program, so it
// survives installing, stripping and packaging unchanged), else its file as the system sees it
// (its place, size and time of writing); in the browser, the hash of its sources. A rebuilt
// program checks again, since what passes may have changed with it. 0 when neither is known:
// then nothing is skipped and nothing recorded.
uint64_t ProgramStamp();

// The content hash recorded in `file` by this program; nothing when there is none, or it is
// damaged, or another program wrote it.
std::optional<uint64_t> ReadContentStamp(const std::filesystem::path& file,
                                         uint64_t program = ProgramStamp());
// Records `contentHash` for this program; written aside and renamed. False when it could not be
// written (for a start that is no error: the next start checks again).
bool WriteContentStamp(const std::filesystem::path& file, uint64_t contentHash,
                       uint64_t program = ProgramStamp());

// LoadContent (session.hpp) that skips the template check when this content passed it before:
// as `stampFile` says (the data directory's, written here after a check passes), else as
// `shippedStamp` says (made by the build, only read). A stamp path left empty is neither read nor
// written. `skippedBy` is set to the stamp that let the check be skipped, and left empty when
// the content was checked.
bool LoadStampedContent(const std::filesystem::path& dir, const std::filesystem::path& stampFile,
                        ls::ContentLibrary& library, std::string& errors,
                        const std::filesystem::path& shippedStamp = {},
                        std::filesystem::path* skippedBy = nullptr);

} // namespace lsapp
