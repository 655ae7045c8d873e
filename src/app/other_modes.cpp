// The small modes: checking content, authoring the pool holders, listing notifications.
#include <cstdio>

#include "app/content_check.hpp"
#include "app/modes.hpp"
#include "app/session.hpp"
#include "platform/scene/log.hpp"
#include "platform/services/services.hpp"

namespace lsapp {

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
    if (!check.Problems.empty()) {
        for (const auto& p : check.Problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "lastseat check: the content in %s has %zu problem%s\n", dir.c_str(),
                     check.Problems.size(), check.Problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("lastseat check: %s is fine: %zu templates, %zu assets\n", dir.c_str(),
                check.Templates, check.Assets);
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
