/*
 * Converts the system clock's time points to and from UTC text, and to Unix milliseconds. Parsing
 * goes from the fixed 19-character part to the optional fraction and the closing Z, then checks
 * ranges, and writes its result only on success.
 */
#include "platform/services/wall_clock.hpp"

#include <cstdio>

namespace ls {

using namespace std::chrono;

WallTime SystemNow() {
    return system_clock::now();
}

long long UnixMilliseconds(WallTime time) {
    return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

std::string FormatUtc(WallTime time) {
    // Rounding down, not towards zero, keeps the time of day non-negative before 1970: -1 ms gives
    // 1969-12-31T23:59:59.999Z.
    const auto ms = floor<milliseconds>(time);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{ms - day};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count()));
    return buf;
}

bool ParseUtc(std::string_view text, WallTime& out) {
    int y, mo, d, h, mi, s, n = 0;
    const std::string t(text);
    // n receives the number of characters consumed, so short fields are refused:
    // "2024-5-1T10:00:10" stops at 17.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6 ||
        n != 19)
        return false;
    int millis = 0;
    size_t pos = 19;
    if (pos < t.size() && t[pos] == '.') {
        int digits = 0;
        // Digits after the third are consumed but dropped, and fewer are scaled up: ".5" gives
        // 500.
        for (++pos; pos < t.size() && t[pos] >= '0' && t[pos] <= '9'; ++pos, ++digits)
            if (digits < 3) millis = millis * 10 + (t[pos] - '0');
        if (digits == 0) return false;
        for (; digits < 3; ++digits)
            millis *= 10;
    }
    if (pos + 1 != t.size() || t[pos] != 'Z') return false;
    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
    // The clock counts nanoseconds in 64 bits (about 1678 to 2262): a time outside would wrap.
    const auto first = ceil<days>(WallTime::min()) + days{1};
    // A day is given up at each end so that adding the time of day to an accepted date cannot
    // overflow.
    const auto last = floor<days>(WallTime::max()) - days{1};
    const sys_days when{date};
    if (when < first || when > last) return false;
    out = WallTime(duration_cast<system_clock::duration>(sys_days{date}.time_since_epoch() +
                                                         hours{h} + minutes{mi} + seconds{s} +
                                                         milliseconds{millis}));
    return true;
}

} // namespace ls
