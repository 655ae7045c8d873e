#pragma once
// Wall-clock time for services (notification fire times, analytics stamps).

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace ls {

using WallTime = std::chrono::system_clock::time_point;
using WallClock = std::function<WallTime()>;

WallTime SystemNow();
// "2024-05-01T10:00:10.250Z" (UTC, milliseconds).
std::string FormatUtc(WallTime time);
// Reads what FormatUtc writes (milliseconds optional). False on anything else, and on times the
// clock cannot hold (before 1678 or after 2261).
bool ParseUtc(std::string_view text, WallTime& out);
// Milliseconds since 1970-01-01 UTC.
long long UnixMilliseconds(WallTime time);

} // namespace ls
