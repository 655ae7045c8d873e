/*
 * Gives a test a directory that lives as long as its TempDir object, and reads back files written
 * there, such as a program's output.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards; and whole-file reads.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace lstest {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "lastseat_test_") {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 (prefix + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    // A copy would remove the same directory a second time, perhaps while the other still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Binary mode keeps line endings as written. A file that cannot be opened reads as an empty
// string.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace lstest
