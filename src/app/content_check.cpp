/*
 * Collects into one list what the loader refuses, what the folder lacks and what goes wrong when
 * its assets are really made. The loader's error text is split into lines first, then the library
 * is made the active content while a temporary World loads the assets. Repeats are dropped at the
 * end, once every step has added its lines.
 */
#include "app/content_check.hpp"

#include <set>

#include "app/session.hpp"
#include "core/game_config.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/world.hpp"

namespace lsapp {

namespace {

// Empty lines are skipped and the last needs no newline: "a\n\nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The assets as the game makes them at start-up: a sound that cannot be read is only logged
// there (the game plays on silently), so every error said while loading is a problem here.
void CheckAssets(const ls::ContentLibrary& library, ContentCheck& check) {
    // Remembered so that the caller's World is current again once the temporary one is destroyed
    // at the end of the inner block.
    ls::World* previous = ls::World::Current();
    {
        ls::World world;
        ls::LogCapture log;
        const_cast<ls::ContentLibrary&>(library).LoadAssets(world);
        for (const auto& line : log.Lines())
            if (line.level == ls::LogLevel::Error) check.Problems.push_back(line.text);

        const auto configs = world.Assets().FindAll<BrindleSDK::GameConfig>();
        // Serves only to name the file in the message; "config" stays when no definition has the
        // type.
        std::string configFile = "config";
        for (const auto& def : library.AssetDefinitions())
            if (def.Type == &BrindleSDK::GameConfig::StaticType()) configFile = def.File;
        if (configs.empty())
            check.Problems.push_back("config: no GameConfig asset: the game has no levels");
        else if (configs.front()->Levels.LevelsPrefabs.empty())
            check.Problems.push_back(configFile +
                                     ": /fields/Levels/LevelsPrefabs: the level list is empty");
    }
    if (previous) previous->MakeCurrent();
}

} // namespace

ContentCheck CheckContent(const std::filesystem::path& dir) {
    ContentCheck check;
    ls::ContentLibrary library;
    std::string errors;
    if (!LoadContent(dir, library, errors)) check.Problems = Lines(errors);
    check.Templates = library.Templates().size();
    check.Assets = library.AssetDefinitions().size();
    check.Hash = library.Hash();
    std::error_code ec;
    // Leaving here keeps a missing folder from being reported as a missing main scene too.
    if (!std::filesystem::is_directory(dir, ec)) return check; // said by the loader
    if (check.Templates == 0 && check.Assets == 0 && check.Problems.empty())
        check.Problems.push_back(dir.string() + ": holds no content files");
    if (!library.FindTemplate("main"))
        check.Problems.push_back("scenes/main.json: missing: the game has no starting scene");
    ls::SetActiveContent(&library);
    CheckAssets(library, check);
    // The library is local to this function, so the pointer to it must be cleared before
    // returning.
    ls::SetActiveContent(nullptr);
    // A broken file nested by others is said once.
    std::set<std::string> said;
    std::erase_if(check.Problems, [&](const std::string& p) { return !said.insert(p).second; });
    return check;
}

} // namespace lsapp
