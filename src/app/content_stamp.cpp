#include "app/content_stamp.hpp"

#include <cinttypes>
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "app/session.hpp"

namespace lsapp {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampHeader = "lastseat content check 1";

uint64_t Mix(uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

uint64_t ProgramStamp() {
    const fs::path program = ProgramPath();
    if (program.empty()) return 0;
    std::error_code sizeError, timeError;
    const auto size = fs::file_size(program, sizeError);
    const auto written = fs::last_write_time(program, timeError).time_since_epoch().count();
    if (sizeError || timeError) return 0;
    uint64_t h = Mix(14695981039346656037ull, program.string());
    h = Mix(h, std::to_string(static_cast<unsigned long long>(size)));
    h = Mix(h, std::to_string(static_cast<long long>(written)));
    return h == 0 ? 1 : h;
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

void WriteContentStamp(const fs::path& file, uint64_t contentHash, uint64_t program) {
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
            return;
        }
    }
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
}

bool LoadStampedContent(const fs::path& dir, const fs::path& stampFile, ls::ContentLibrary& library,
                        std::string& errors) {
    // A program that cannot say what it is checks every time.
    const uint64_t program = ProgramStamp();
    const std::optional<uint64_t> passed =
        program ? ReadContentStamp(stampFile, program) : std::nullopt;
    if (!LoadContent(dir, library, errors, passed)) return false;
    if (program && library.TemplatesChecked())
        WriteContentStamp(stampFile, library.Hash(), program);
    return true;
}

} // namespace lsapp
