// `lastseat pool prebake|clear|test KIND`: the pool's authoring step on the starting scene.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/modes.hpp"
#include "app/session.hpp"
#include "app/trace_hooks.hpp"
#include "feedback/pool_authoring.hpp"
#include "platform/prefs/atomic_file.hpp"

namespace lsapp {

namespace {

// Relative to the content directory. OnlySceneErrors also compares it with the file named in each
// load error, so it has to be spelled the way the library spells it.
constexpr const char* SceneFile = "scenes/main.json";

// Binary mode keeps every byte as it is on disk: RunPool compares this text with the rewritten one
// and writes the result back, so a converted line ending would count as a change. An empty file
// succeeds with an empty text.
bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return bool(in) || in.eof();
}

// Only the scene's pool object is used here, and re-baking is how a broken pool gets mended, so
// errors in the scene file do not stop it; errors anywhere else (the effects' templates) do.
bool OnlySceneErrors(const ls::ContentLibrary& library) {
    // One error in another file is enough to refuse. An empty list passes too, but RunPool asks
    // only after a failed load.
    for (const auto& e : library.Errors())
        if (e.File != SceneFile) return false;
    return true;
}

} // namespace

// Returns the process exit code: 0 when the action succeeded or had nothing to change, 2 for an
// unknown pool kind, 1 for other failures, including a kind whose test did not pass.
int RunPool(const Options& options) {
    ls::Log::SetConsoleLevel(ParseLogLevel(options.LogLevel));
    ls::ContentLibrary library;
    std::string errors;
    std::filesystem::path dir;
    if (!ContentDirectory(options, dir, errors)) {
        std::fprintf(stderr, "lastseat pool: %s\n", errors.c_str());
        return 1;
    }
    // A failed load still leaves `library` in use below when the scene alone is at fault; the
    // collected errors are printed either way.
    if (!LoadContent(dir, library, errors)) {
        if (!OnlySceneErrors(library)) {
            std::fprintf(stderr, "%slastseat pool: the content in %s has errors\n", errors.c_str(),
                         dir.c_str());
            return 1;
        }
        std::fprintf(
            stderr,
            "%slastseat pool: going on: only %s has errors, and only its pool object is used\n",
            errors.c_str(), SceneFile);
    }

    // The scene is read again as plain text because both the test and the rewrite work on the text
    // beside the loaded library.
    const auto file = dir / SceneFile;
    std::string text;
    if (!ReadText(file, text)) {
        std::fprintf(stderr, "lastseat pool: cannot read %s\n", file.c_str());
        return 1;
    }

    std::string error;
    if (options.PoolAction == "test") {
        ePoolType kind = ePoolType::None;
        // None is refused as well as unparsable names, since it stands for no pool.
        if (!ParsePoolType(options.PoolKind, kind) || kind == ePoolType::None) {
            std::fprintf(
                stderr,
                "lastseat pool test: unknown kind \"%s\" (ChangePuff, LeftFoot, RightFoor)\n",
                options.PoolKind.c_str());
            return 2;
        }
        std::string report;
        const bool ok = PoolAuthoring::TestKind(library, SceneFile, text, kind, report, error);
        // A set `error` means the test could not be carried out, so it is told without a report.
        // Otherwise the report is printed even when the kind fails, and only the exit code tells
        // the two apart.
        if (!error.empty()) {
            std::fprintf(stderr, "lastseat pool test: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s", report.c_str());
        return ok ? 0 : 1;
    }

    // "test" has returned above, so whatever is not "clear" pre-bakes.
    const auto action = options.PoolAction == "clear" ? PoolAuthoring::Action::Clear
                                                      : PoolAuthoring::Action::PreBake;
    std::string newText, summary;
    if (!PoolAuthoring::RewriteScene(library, SceneFile, text, action, newText, summary, error)) {
        std::fprintf(stderr, "lastseat pool %s: %s\n", options.PoolAction.c_str(), error.c_str());
        return 1;
    }
    // An unchanged scene is not written, so running the same action again leaves the file
    // untouched and still exits with 0.
    if (newText == text) {
        std::printf("lastseat pool %s: %s unchanged: %s\n", options.PoolAction.c_str(),
                    file.c_str(), summary.c_str());
        return 0;
    }
    if (!ls::WriteFileAtomically(file, newText, error)) {
        std::fprintf(stderr, "lastseat pool %s: %s\n", options.PoolAction.c_str(), error.c_str());
        return 1;
    }
    std::printf("lastseat pool %s: wrote %s: %s\n", options.PoolAction.c_str(), file.c_str(),
                summary.c_str());
    return 0;
}

} // namespace lsapp
