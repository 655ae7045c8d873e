#pragma once
// A running game: the content, the World with every runtime system, and the starting scene.
// Shared by the window, the headless runs and the tests that drive the real program.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "platform/content/content.hpp"
#include "platform/register/install.hpp"

namespace lsapp {

// The window's icon as every content holds it (the HUD font is ls::gl::ContentFontFile).
inline constexpr const char* WindowIconFile = "icons/lastseat.png";

// Where the content is: `--content` (or $LASTSEAT_CONTENT) above all; else, for a program in its
// build directory, the source tree's; else the content installed beside the program,
// <prefix>/share/lastseat/content for <prefix>/bin/lastseat. Only one place is used: a program
// whose content is missing never falls back to another.
struct ContentLookup {
    std::filesystem::path Directory; // empty when nothing usable was found
    std::vector<std::string> Looked; // every place looked at, with what was wrong there
    std::string Error() const;       // names every place looked at
};
ContentLookup FindContent(const Options& options, const std::filesystem::path& program);
// The running program's own file (from /proc/self/exe); empty if the system does not say.
std::filesystem::path ProgramPath();
// Where the build keeps what a first start would otherwise make and write in the data
// directory's cache/ (the content's check stamp, the font's baked atlas), so an installed game
// ships them: <prefix>/share/lastseat/cache beside <prefix>/bin/lastseat, or share/lastseat/cache
// in the build directory for a program there. Empty when the program's place is unknown.
std::filesystem::path ShippedCacheDirectory(const std::filesystem::path& program = ProgramPath());
// FindContent for this program. False with `error` naming every place looked at.
bool ContentDirectory(const Options& options, std::filesystem::path& dir, std::string& error);
std::filesystem::path DataDirectory(const Options& options);

// Loads and checks all content; on errors returns false with one error a line in `errors`.
// `checkedBefore`: see ls::ContentLibrary::Load.
bool LoadContent(const std::filesystem::path& dir, ls::ContentLibrary& library, std::string& errors,
                 std::optional<uint64_t> checkedBefore = {});

// The check stamps by which a start may skip the content's template check (content_stamp.hpp):
// the one kept in the data directory's cache/ and the one the build ships. Both empty: the
// content is checked, and nothing is recorded.
struct ContentStamps {
    std::filesystem::path Kept;
    std::filesystem::path Shipped;
};

struct Session {
    ls::ContentLibrary Library;
    std::unique_ptr<ls::World> World;
    std::filesystem::path ContentDir;
    std::filesystem::path DataDir;

    ~Session();
    // Content, World, systems, assets and the starting scene "main".
    bool Open(const Options& options, ls::PlatformSetup setup, std::string& error,
              const ContentStamps& stamps = {});
    // The same on content loaded and checked before (many runs share one library); `library`
    // must outlive the session.
    bool Open(ls::ContentLibrary& library, const Options& options, ls::PlatformSetup setup,
              std::string& error);
    // Writes the preferences (the World would at the end of the next frame too).
    void Close();

private:
    ls::ContentLibrary* m_content = &Library;
};

} // namespace lsapp
