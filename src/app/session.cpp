/*
 * Finds the content directory, loads the content and builds a running game from it. FindContent
 * picks one place from the options, the environment or the program's own path, and LoadContent
 * fills a library from it. Session::Open either loads its own library or takes one already loaded,
 * then sets up the data directory, the World, its systems, the assets and the starting scene, in
 * that order. Close saves the preferences before the World goes and withdraws the active content
 * if it is still this session's.
 */
#include "app/session.hpp"

#include <cstdlib>
#include <set>

#include "app/content_stamp.hpp"
#include "core/first_run.hpp"
#include "core/register_game_types.hpp"
#include "core/storage_keys.hpp"
#include "platform/audio/audio.hpp"
#include "platform/prefs/prefs.hpp"

namespace lsapp {

namespace fs = std::filesystem;

namespace {

// True when `dir` is a content directory; else says in `why` what is wrong with it.
bool IsContent(const fs::path& dir, std::string& why) {
    // The overloads with an error code do not throw; a path that cannot be queried is reported as
    // unusable.
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        why = "does not exist";
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        why = "is not a directory";
        return false;
    }
    return true;
}

bool InBuildDirectory(const fs::path& program) {
    std::error_code ec;
    // Compares the directories themselves and not their spelling, so a path through a symbolic
    // link matches too. When the build directory does not exist, as on a player's machine, the
    // call reports an error and the answer is false.
    return !program.empty() && fs::equivalent(program.parent_path(), LASTSEAT_BUILD_DIR, ec);
}

} // namespace

std::string ContentLookup::Error() const {
    // Gives the heading and then one indented line for each place.
    std::string text = "no content found; looked at:";
    for (const auto& place : Looked)
        text += "\n  " + place;
    return text;
}

ContentLookup FindContent(const Options& options, const fs::path& program) {
    ContentLookup lookup;
    fs::path dir;
    std::string from;
    // The branches are tried in order and the first that applies decides. An empty
    // LASTSEAT_CONTENT counts as not set.
    if (!options.ContentDir.empty()) {
        dir = options.ContentDir;
        from = "given by --content";
    } else if (const char* env = std::getenv("LASTSEAT_CONTENT"); env && *env) {
        dir = env;
        from = "given by $LASTSEAT_CONTENT";
    } else if (InBuildDirectory(program)) {
        dir = LASTSEAT_CONTENT_DIR;
        from = "the source tree's, for the program in its build directory";
    } else if (!program.empty()) {
        // The first parent_path drops the program's name and the second its directory:
        // /usr/bin/lastseat gives /usr, and so /usr/share/lastseat/content.
        dir = program.parent_path().parent_path() / "share" / "lastseat" / "content";
        from = "installed beside the program " + program.string();
    } else {
        // With no path there is no directory to test, so the lookup returns with Directory empty,
        // which is how callers see the failure.
        lookup.Looked.push_back("the program's own place: the system does not say where it is "
                                "(give the content with --content)");
        return lookup;
    }
    std::string why;
    if (IsContent(dir, why)) {
        lookup.Directory = dir;
        return lookup;
    }
    lookup.Looked.push_back(dir.string() + " (" + from + "): " + why);
    return lookup;
}

fs::path ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

fs::path ShippedCacheDirectory(const fs::path& program) {
    if (program.empty()) return {};
    // A build keeps the cache under its own directory whatever the depth of the program in it; an
    // installed program goes two levels up, as in FindContent.
    const fs::path prefix = InBuildDirectory(program) ? fs::path(LASTSEAT_BUILD_DIR)
                                                      : program.parent_path().parent_path();
    return prefix / "share" / "lastseat" / "cache";
}

bool ContentDirectory(const Options& options, fs::path& dir, std::string& error) {
    const ContentLookup lookup = FindContent(options, ProgramPath());
    if (lookup.Directory.empty()) {
        error = lookup.Error();
        return false;
    }
    dir = lookup.Directory;
    return true;
}

std::filesystem::path DataDirectory(const Options& options) {
    if (!options.DataDir.empty()) return options.DataDir;
    return ls::DefaultDataDirectory();
}

bool LoadContent(const std::filesystem::path& dir, ls::ContentLibrary& library, std::string& errors,
                 std::optional<uint64_t> checkedBefore) {
    // The types are registered and the clip root is set before Load, which reads content that
    // depends on them. Both stay in effect when the load fails.
    RegisterAllTypes();
    ls::AudioClip::SetContentRoot(dir);
    if (library.Load(dir, checkedBefore)) return true;
    // A broken template nested thirty times (the pooled copies) reports the same error thirty
    // times; each is said once.
    errors.clear();
    // The set only filters: errors keep the library's order, each at its first appearance. Errors
    // A, B, A come out as A, B.
    std::set<std::string> said;
    for (const auto& e : library.Errors())
        if (said.insert(e.ToString()).second) errors += e.ToString() + "\n";
    return false;
}

Session::~Session() {
    Close();
}

// Loads into the session's own Library and hands over to the other Open. Nothing of the World
// exists yet when the content fails.
bool Session::Open(const Options& options, ls::PlatformSetup setup, std::string& error,
                   const ContentStamps& stamps) {
    if (!ContentDirectory(options, ContentDir, error)) return false;
    const fs::path& contentDir = ContentDir;
    if (!LoadStampedContent(contentDir, stamps.Kept, Library, error, stamps.Shipped)) {
        // `error` already holds the list of content errors, so the heading is put in front of it.
        error = "content in " + contentDir.string() + " has errors:\n" + error;
        return false;
    }
    return Open(Library, options, std::move(setup), error);
}

bool Session::Open(ls::ContentLibrary& library, const Options& options, ls::PlatformSetup setup,
                   std::string& error) {
    // Close compares this with the active content, so it must name the library really used,
    // whether the session's own or the caller's.
    m_content = &library;
    // Looked up first, so content without a starting scene fails before a data directory or a
    // World is made.
    const ls::Template* scene = library.FindTemplate("main");
    if (!scene) {
        error =
            "content in " + library.Root().string() + " has no starting scene (scenes/main.json)";
        return false;
    }
    DataDir = DataDirectory(options);
    std::error_code ec;
    std::filesystem::create_directories(DataDir, ec);
    // Tests the code and not the return value, which is also false when the directory already
    // exists.
    if (ec) {
        error = "cannot create the data directory " + DataDir.string() + ": " + ec.message();
        return false;
    }

    ls::WorldOptions worldOptions;
    worldOptions.Seed = options.Seed;
    World = std::make_unique<ls::World>(worldOptions);
    World->MakeCurrent();
    ls::SetActiveContent(&library);
    // Replaces whatever directory the caller put in `setup`, so the systems and DataDir agree.
    setup.DataDirectory = DataDir;
    ls::InstallPlatformSystems(*World, std::move(setup));
    // Before the scene: the game manager reads the level number in its first frame.
    if (options.Level)
        World->GetSystem<ls::PrefsSystem>()->Store().SetInt(StorageKeys::CurrentLevel,
                                                            *options.Level);
    // Needs the installed systems above and comes before the scene, which uses the assets.
    if (!library.LoadAssets(*World)) {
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
    // May be called again: the World is gone after the first call, so the destructor does nothing
    // more after an explicit Close. It also cleans up after an Open that failed halfway.
    if (World) {
        if (auto* prefs = World->GetSystem<ls::PrefsSystem>()) prefs->Flush();
        World.reset();
    }
    // Another session may have set its own library since; that one is left alone. The pointer is
    // only compared here, not followed.
    if (ls::ActiveContent() == m_content) ls::SetActiveContent(nullptr);
}

} // namespace lsapp
