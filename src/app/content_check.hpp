#pragma once
// `lastseat check`: everything in a content directory that the game could not play, one line
// each, so the command fails before a player meets it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content.hpp"

namespace lsapp {

struct ContentCheck {
    std::vector<std::string> Problems; // "file: place: what", empty when the content is fine
    size_t Templates = 0;
    size_t Assets = 0;
    uint64_t Hash = 0; // the content's (ls::ContentLibrary::Hash)
};

// Loads the content as the game does (files, assets with their sounds, the starting scene's
// template, the level list) and lists what is wrong.
ContentCheck CheckContent(const std::filesystem::path& dir);

} // namespace lsapp
