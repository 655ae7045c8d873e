// The one place platform code starts another program: notify-send, to show a due notification on
// the desktop. It is started with posix_spawn and an argument vector, never through a shell, and
// the texts come after "--", so a title or text is never read as a command or an option.
#include "platform/services/desktop_notifications.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/scene/log.hpp"

extern char** environ;

namespace ls {

namespace fs = std::filesystem;

std::optional<fs::path> FindProgramOnPath(std::string_view program, std::string_view pathList) {
    if (program.empty() || program.find('/') != std::string_view::npos) return std::nullopt;
    size_t start = 0;
    while (start <= pathList.size()) {
        size_t end = pathList.find(':', start);
        if (end == std::string_view::npos) end = pathList.size();
        const fs::path dir(pathList.substr(start, end - start));
        start = end + 1;
        // An empty or relative entry would mean "the current directory": never trusted here.
        if (!dir.is_absolute()) continue;
        const fs::path candidate = dir / program;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> NotifySendPresenter::Arguments(const Notification& notification,
                                                        const NotificationChannel* channel) {
    const bool low = channel && channel->Importance <= NotificationImportance::Low;
    std::vector<std::string> args = {"--app-name=Last Seat",
                                     low ? "--urgency=low" : "--urgency=normal"};
    args.push_back("--");
    args.push_back(notification.Title);
    args.push_back(notification.Text);
    return args;
}

bool NotifySendPresenter::Show(const Notification& notification,
                               const NotificationChannel* channel) {
    Poll();
    std::vector<std::string> args = Arguments(notification, channel);
    args.insert(args.begin(), m_program.string());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its chatter would mix into the game's output (and a trace on stdout).
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warning(
            Str("notifications: cannot start ", m_program.string(), ": ", std::strerror(rc)));
        return false;
    }
    m_children.push_back(pid);
    return true;
}

void NotifySendPresenter::Poll() {
    std::erase_if(m_children, [&](int pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == 0) return false; // still running
        if (r == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            Log::Warning(Str("notifications: ", m_program.filename().string(),
                             " failed; the notification was only logged"));
        return true;
    });
}

NotifySendPresenter::~NotifySendPresenter() {
    for (int pid : m_children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

std::unique_ptr<NotificationPresenter> FindDesktopNotificationPresenter() {
    const char* path = std::getenv("PATH");
    auto program = FindProgramOnPath("notify-send", path ? path : "");
    if (!program) return nullptr;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    bool reachable = bus && *bus;
    if (!reachable) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        reachable = runtime && *runtime && fs::exists(fs::path(runtime) / "bus", ec);
    }
    if (!reachable) return nullptr;
    return std::make_unique<NotifySendPresenter>(*program);
}

} // namespace ls
