#pragma once
// A running game: the content, the World with every runtime system, and the starting scene.
// Shared by the window, the headless runs and the tests that drive the real program.

#include <filesystem>
#include <memory>
#include <string>

#include "app/options.hpp"
#include "platform/content/content.hpp"
#include "platform/register/install.hpp"

namespace lsapp {

std::filesystem::path ContentDirectory(const Options& options);
std::filesystem::path DataDirectory(const Options& options);

// Loads and checks all content; on errors returns false with one error a line in `errors`.
bool LoadContent(const std::filesystem::path& dir, ls::ContentLibrary& library,
                 std::string& errors);

struct Session {
    ls::ContentLibrary Library;
    std::unique_ptr<ls::World> World;
    std::filesystem::path DataDir;

    ~Session();
    // Content, World, systems, assets and the starting scene "main".
    bool Open(const Options& options, ls::PlatformSetup setup, std::string& error);
    // Writes the preferences (the World would at the end of the next frame too).
    void Close();
};

} // namespace lsapp
