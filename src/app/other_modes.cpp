// The small modes: checking content, authoring the pool holders, listing notifications.
#include <cstdio>

#include "app/content_check.hpp"
#include "app/content_stamp.hpp"
#include "app/modes.hpp"
#include "app/session.hpp"
#include "platform/scene/log.hpp"
#include "platform/services/services.hpp"

#if LASTSEAT_HAS_DESKTOP
#include "gl/font_atlas.hpp"
#endif

namespace lsapp {

namespace {

#if LASTSEAT_HAS_DESKTOP
constexpr bool kBakesFont = true;
#else
constexpr bool kBakesFont = false; // without the renderer: no text is drawn
#endif

// The font's atlas baked into `file`, as a first start would bake it into the data directory.
// False with `error` when the font cannot be baked or the file not written.
bool ShipFontAtlas(const std::filesystem::path& content, const std::filesystem::path& file,
                   std::string& error) {
#if LASTSEAT_HAS_DESKTOP
    ls::gl::AtlasFiles baked;
    baked.Cache = file.string();
    ls::gl::FontAtlas font;
    if (!font.Load((content / ls::gl::ContentFontFile).string(), error, baked)) return false;
    ls::gl::FontAtlas again;
    if (again.LoadKept((content / ls::gl::ContentFontFile).string(), file.string(), error))
        return true;
    error = file.string() + ": cannot be written (" + error + ")";
    return false;
#else
    (void)content, (void)file, (void)error;
    return true;
#endif
}

} // namespace

int RunCheck(const Options& options) {
    std::filesystem::path dir;
    std::string error;
    if (!ContentDirectory(options, dir, error)) {
        std::fprintf(stderr, "lastseat check: %s\n", error.c_str());
        return 1;
    }
    // Every problem is in the list below, the real cause first; the log would say some twice.
    ls::Log::SetConsoleEnabled(false);
    const ContentCheck check = CheckContent(dir);
    ls::Log::SetConsoleEnabled(true);
    const std::filesystem::path ship = options.ShipDir;
    const std::filesystem::path stamp = ship / "content_check";
    if (!check.Problems.empty()) {
        // Content that does not pass ships no stamp: a first start checks it and says why.
        std::error_code ec;
        if (!ship.empty()) std::filesystem::remove(stamp, ec);
        for (const auto& p : check.Problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "lastseat check: the content in %s has %zu problem%s\n", dir.c_str(),
                     check.Problems.size(), check.Problems.size() == 1 ? "" : "s");
        return 1;
    }
    if (!ship.empty()) {
        if (!ShipFontAtlas(dir, ship / "font_atlas.bin", error)) {
            std::fprintf(stderr, "lastseat check: %s\n", error.c_str());
            return 1;
        }
        if (!WriteContentStamp(stamp, check.Hash)) {
            std::fprintf(stderr, "lastseat check: %s: cannot be written\n", stamp.c_str());
            return 1;
        }
    }
    std::printf("lastseat check: %s is fine: %zu templates, %zu assets\n", dir.c_str(),
                check.Templates, check.Assets);
    if (!ship.empty())
        std::printf("lastseat check: its stamp%s in %s\n",
                    kBakesFont ? " and the font's atlas are" : " is", ship.c_str());
    return 0;
}

int RunNotifications(const Options& options) {
    const auto dir = DataDirectory(options);
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "lastseat notifications: %s is not a directory\n", dir.c_str());
        return 1;
    }
    const auto file = dir / "notifications.json";
    ls::NotificationSchedule schedule;
    std::string error;
    if (!ls::ReadNotificationSchedule(file, schedule, error)) {
        std::fprintf(stderr, "lastseat notifications: %s\n", error.c_str());
        return 1;
    }
    std::string text = ls::FormatNotificationSchedule(schedule, ls::SystemNow());
    if (text.empty()) text = "no notifications scheduled\n";
    std::printf("%s", text.c_str());
    return 0;
}

} // namespace lsapp
