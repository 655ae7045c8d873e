#pragma once
// The desktop's notification service: `notify-send`, started directly (no shell), so a title or
// text is only ever an argument. Lives in platform/ because the scheduler's "show it when the
// desktop can" needs it headless too; it is the one place platform code starts a process.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/services/notification_scheduler.hpp"

namespace ls {

// `program` found in the directories of a PATH-style list (only absolute directories).
std::optional<std::filesystem::path> FindProgramOnPath(std::string_view program,
                                                       std::string_view pathList);

class NotifySendPresenter final : public NotificationPresenter {
public:
    explicit NotifySendPresenter(std::filesystem::path program) : m_program(std::move(program)) {}
    ~NotifySendPresenter() override; // waits for helpers still running
    std::string_view Name() const override { return "notify-send"; }
    bool Show(const Notification& notification, const NotificationChannel* channel) override;
    void Poll() override;

    // The argument vector Show passes (without argv[0]).
    static std::vector<std::string> Arguments(const Notification& notification,
                                              const NotificationChannel* channel);

private:
    std::filesystem::path m_program;
    std::vector<int> m_children; // pids not yet reaped
};

// notify-send from $PATH when a session bus is reachable ($DBUS_SESSION_BUS_ADDRESS, or
// $XDG_RUNTIME_DIR/bus); otherwise nullptr and notifications are only logged.
std::unique_ptr<NotificationPresenter> FindDesktopNotificationPresenter();

} // namespace ls
