#pragma once
// The program's modes; each returns the process exit code.

#include "app/options.hpp"
#include "platform/services/wall_clock.hpp"

namespace ls {
class World;
}

namespace lsapp {

int RunCheck(const Options& options);
int RunHeadless(const Options& options);
int RunWindow(const Options& options);
int RunPool(const Options& options);
int RunNotifications(const Options& options);
int RunBalance(const Options& options);

// Headless runs read a fixed wall clock that moves with the game's real time, so the same run
// gives the same trace (notification times included). `world` is read at every call.
ls::WallClock HeadlessClock(ls::World* const* world);

} // namespace lsapp
