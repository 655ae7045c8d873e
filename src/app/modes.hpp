#pragma once
// The program's modes; each returns the process exit code.

#include <filesystem>

#include "app/options.hpp"
#include "platform/services/wall_clock.hpp"

namespace ls {
class World;
class ContentLibrary;
} // namespace ls
namespace lstools {
struct Job;
struct RunResult;
} // namespace lstools

namespace lsapp {

int RunCheck(const Options& options);
int RunHeadless(const Options& options);
int RunWindow(const Options& options);
int RunPool(const Options& options);
int RunNotifications(const Options& options);
int RunBalance(const Options& options);
// One run of `lastseat balance`: a World of its own on `library` (loaded and checked before),
// headless at options.Dt, with `dataDir` as its data directory (removed after), in which the
// job's policy plays its level with its seed until the level is decided or the time is up.
// Where balance runs keep their data directories: a folder in memory when the system has one
// (every run writes and syncs its preferences and notifications, which on a disk can cost more
// than a short run itself), else the temporary directory.
std::filesystem::path BalanceScratchRoot();
lstools::RunResult PlayBalanceJob(ls::ContentLibrary& library, const Options& options,
                                  const lstools::Job& job, const std::filesystem::path& dataDir);

// Headless runs read a fixed wall clock that moves with the game's real time, so the same run
// gives the same trace (notification times included). `world` is read at every call.
ls::WallClock HeadlessClock(ls::World* const* world);

} // namespace lsapp
