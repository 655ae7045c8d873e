#pragma once
// The program's modes; each returns the process exit code.

#include "app/options.hpp"

namespace lsapp {

int RunCheck(const Options& options);
int RunHeadless(const Options& options);
int RunWindow(const Options& options);
int RunPool(const Options& options);
int RunNotifications(const Options& options);

} // namespace lsapp
