#include "app/content_stamp.hpp"

#include <cinttypes>
#include <cstdio>
#include <fstream>

#include <unistd.h>

#if __has_include(<link.h>) && !defined(__EMSCRIPTEN__)
#include <link.h>
#define LASTSEAT_HAS_BUILD_ID 1
#endif

#include "app/build_info.hpp"
#include "app/session.hpp"
#include "platform/scene/hash.hpp"
#include "platform/scene/log.hpp"

namespace lsapp {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampHeader = "lastseat content check 1";

#ifndef __EMSCRIPTEN__
// The program's file: its place, size and time of writing.
uint64_t FileStamp() {
    const fs::path program = ProgramPath();
    if (program.empty()) return 0;
    std::error_code sizeError, timeError;
    const auto size = fs::file_size(program, sizeError);
    const auto written = fs::last_write_time(program, timeError).time_since_epoch().count();
    if (sizeError || timeError) return 0;
    uint64_t h = ls::HashBytes(ls::kHashStart, program.string());
    h = ls::HashBytes(h, std::to_string(static_cast<unsigned long long>(size)));
    h = ls::HashBytes(h, std::to_string(static_cast<long long>(written)));
    return h == 0 ? 1 : h;
}

#if LASTSEAT_HAS_BUILD_ID
// The GNU build id of the program itself (the first object the loader lists), read from its
// notes in memory; empty when it was linked without one.
std::string BuildId() {
    std::string id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            for (int i = 0; i < int(info->dlpi_phnum); ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_NOTE) continue;
                const size_t align = segment.p_align == 8 ? 8 : 4;
                auto padded = [align](size_t n) { return (n + align - 1) / align * align; };
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
                size_t left = segment.p_memsz;
                while (left >= sizeof(ElfW(Nhdr))) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const size_t size =
                        sizeof *note + padded(note->n_namesz) + padded(note->n_descsz);
                    if (size > left) break;
                    const char* name = at + sizeof *note;
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                        std::string_view(name, 4) == std::string_view("GNU", 4)) {
                        static_cast<std::string*>(out)->assign(name + padded(note->n_namesz),
                                                               note->n_descsz);
                        return 1;
                    }
                    at += size;
                    left -= size;
                }
            }
            return 1; // only the program itself, not the libraries after it
        },
        &id);
    return id;
}
#else
std::string BuildId() {
    return {};
}
#endif
#endif // __EMSCRIPTEN__

} // namespace

uint64_t ProgramStamp() {
    static const uint64_t stamp = [] {
#ifdef __EMSCRIPTEN__
        const uint64_t h =
            ls::HashBytes(ls::HashBytes(ls::kHashStart, "sources "), SourceFingerprint());
#else
        const std::string id = BuildId();
        if (id.empty()) return FileStamp();
        const uint64_t h = ls::HashBytes(ls::HashBytes(ls::kHashStart, "build id "), id);
#endif
        return h == 0 ? uint64_t(1) : h;
    }();
    return stamp;
}

std::optional<uint64_t> ReadContentStamp(const fs::path& file, uint64_t program) {
    std::ifstream in(file);
    std::string header;
    uint64_t writtenBy = 0, hash = 0;
    if (!std::getline(in, header) || header != kStampHeader) return std::nullopt;
    std::string line;
    if (!std::getline(in, line) ||
        std::sscanf(line.c_str(), "%" SCNx64 " %" SCNx64, &writtenBy, &hash) != 2)
        return std::nullopt;
    if (writtenBy != program) return std::nullopt;
    return hash;
}

bool WriteContentStamp(const fs::path& file, uint64_t contentHash, uint64_t program) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Aside under a name of this process's own, then renamed: two windows starting at once
    // never write into one file, and a reader never sees half of one.
    fs::path part = file;
    part += "." + std::to_string(getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        char line[64];
        std::snprintf(line, sizeof line, "%016" PRIx64 " %016" PRIx64 "\n", program, contentHash);
        out << kStampHeader << "\n" << line;
        if (!out) {
            out.close();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (!ec) return true;
    fs::remove(part, ec);
    return false;
}

bool LoadStampedContent(const fs::path& dir, const fs::path& stampFile, ls::ContentLibrary& library,
                        std::string& errors, const fs::path& shippedStamp, fs::path* skippedBy) {
    if (skippedBy) skippedBy->clear();
    // A program that cannot say what it is checks every time. The data directory's stamp comes
    // first: it is there only for content the shipped stamp did not name, or named no more.
    const uint64_t program = ProgramStamp();
    std::optional<uint64_t> passed;
    fs::path from;
    if (program) {
        if (!stampFile.empty() && (passed = ReadContentStamp(stampFile, program)))
            from = stampFile;
        else if (!shippedStamp.empty() && (passed = ReadContentStamp(shippedStamp, program)))
            from = shippedStamp;
    }
    if (!LoadContent(dir, library, errors, passed)) return false;
    if (!library.TemplatesChecked()) {
        if (skippedBy) *skippedBy = from;
        ls::Log::Debug("content: check skipped: it passed before (" + from.string() + ")");
    } else {
        if (program && !stampFile.empty()) WriteContentStamp(stampFile, library.Hash(), program);
        ls::Log::Debug("content: checked (no stamp names it)");
    }
    return true;
}

} // namespace lsapp
