// lastseat: the game's program. See options.hpp for the command line.
#include <cstdio>
#include <cstdlib>

#include "app/modes.hpp"
#include "app/options.hpp"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a display SDL falls back to drivers that show nothing, and the game would run unseen
// until killed. SDL_VIDEODRIVER names a driver on purpose (a console, the offscreen tests).
bool HasDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

} // namespace

int main(int argc, char** argv) {
    lsapp::Options options;
    if (int rc = lsapp::ParseOptions(argc, argv, options); rc >= 0) return rc;
    switch (options.RunMode) {
    case lsapp::Options::Mode::Check:
        return lsapp::RunCheck(options);
    case lsapp::Options::Mode::Headless:
        return lsapp::RunHeadless(options);
    case lsapp::Options::Mode::Pool:
        return lsapp::RunPool(options);
    case lsapp::Options::Mode::Notifications:
        return lsapp::RunNotifications(options);
    case lsapp::Options::Mode::Balance:
        return lsapp::RunBalance(options);
    case lsapp::Options::Mode::Window:
        if (!HasDisplay()) {
            std::fprintf(stderr, "lastseat: no display to open the window on (DISPLAY and "
                                 "WAYLAND_DISPLAY are not set); --headless plays without one\n");
            return 1;
        }
        return lsapp::RunWindow(options);
    }
    return 2;
}
