// lastseat: the game's program. See options.hpp for the command line.
#include <cstdio>

#include "app/modes.hpp"
#include "app/options.hpp"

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
    case lsapp::Options::Mode::Window:
        return lsapp::RunWindow(options);
    }
    return 2;
}
