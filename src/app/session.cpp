#include "app/session.hpp"

#include <cstdlib>
#include <set>

#include "core/first_run.hpp"
#include "core/register_game_types.hpp"
#include "platform/audio/audio.hpp"
#include "platform/prefs/prefs.hpp"

namespace lsapp {

std::filesystem::path ContentDirectory(const Options& options) {
    if (!options.ContentDir.empty()) return options.ContentDir;
    if (const char* env = std::getenv("LASTSEAT_CONTENT")) return env;
    return LASTSEAT_CONTENT_DIR;
}

std::filesystem::path DataDirectory(const Options& options) {
    if (!options.DataDir.empty()) return options.DataDir;
    return ls::DefaultDataDirectory();
}

bool LoadContent(const std::filesystem::path& dir, ls::ContentLibrary& library,
                 std::string& errors) {
    RegisterAllTypes();
    ls::AudioClip::SetContentRoot(dir);
    if (library.Load(dir)) return true;
    // A broken template nested thirty times (the pooled copies) reports the same error thirty
    // times; each is said once.
    errors.clear();
    std::set<std::string> said;
    for (const auto& e : library.Errors())
        if (said.insert(e.ToString()).second) errors += e.ToString() + "\n";
    return false;
}

Session::~Session() {
    Close();
}

bool Session::Open(const Options& options, ls::PlatformSetup setup, std::string& error) {
    const auto contentDir = ContentDirectory(options);
    if (!LoadContent(contentDir, Library, error)) {
        error = "content in " + contentDir.string() + " has errors:\n" + error;
        return false;
    }
    const ls::Template* scene = Library.FindTemplate("main");
    if (!scene) {
        error = "content in " + contentDir.string() + " has no starting scene (scenes/main.json)";
        return false;
    }
    DataDir = DataDirectory(options);
    std::error_code ec;
    std::filesystem::create_directories(DataDir, ec);
    if (ec) {
        error = "cannot create the data directory " + DataDir.string() + ": " + ec.message();
        return false;
    }

    ls::WorldOptions worldOptions;
    worldOptions.Seed = options.Seed;
    World = std::make_unique<ls::World>(worldOptions);
    World->MakeCurrent();
    ls::SetActiveContent(&Library);
    setup.DataDirectory = DataDir;
    ls::InstallPlatformSystems(*World, std::move(setup));
    if (!Library.LoadAssets(*World)) {
        error = "the content's assets failed to load (see the errors above)";
        return false;
    }
    // Both first-run steps of the scene (default settings, the thank-you notification) must see
    // the same answer whichever starts first, so it is taken before anything can write it.
    FirstRun::Decide();
    if (!ls::LoadScene(*World, *scene)) {
        error = "the starting scene failed to load (see the errors above)";
        return false;
    }
    return true;
}

void Session::Close() {
    if (World) {
        if (auto* prefs = World->GetSystem<ls::PrefsSystem>()) prefs->Flush();
        World.reset();
    }
    if (ls::ActiveContent() == &Library) ls::SetActiveContent(nullptr);
}

} // namespace lsapp
