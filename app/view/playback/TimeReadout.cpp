// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/TimeReadout.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace lkv::playback {
namespace {

// Longer than any recording a card holds; keeps the arithmetic in range.
constexpr double kLongest = 100.0 * 3600;

// Turns a position in seconds, a length and an optional start time into the texts for the position
// read-out and the hover. ClockText and WallTimeAt both cut seconds down through this function, so
// the elapsed time and the time of day change together. Bad or negative input counts as 0, and the
// cap is applied before the cast. Without a valid start, the texts simply end after the elapsed
// part.
std::int64_t WholeSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<std::int64_t>(std::min(seconds, kLongest));
}

}  // namespace

std::string ClockText(double seconds) {
    const std::int64_t s = WholeSeconds(seconds);
    char text[32];
    // Hours appear only once there are some: 3599 gives "59:59" and 3600 gives "1:00:00".
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
    else
        std::snprintf(text, sizeof text, "%d:%02d", int(s / 60), int(s % 60));
    return text;
}

std::string PositionText(double position, double length) {
    // The length is rounded while the position is cut down: 599.6 s reads "10:00" as a length but
    // "9:59" as a position. An unknown length becomes 0.
    const double shownLength = std::isfinite(length) && length > 0 ? std::round(std::min(length, kLongest)) : 0;
    double shownPosition = std::isfinite(position) ? position : 0;
    // A position past the end stops at the shown length: 62 s in a recording of 61.4 s gives "1:01
    // / 1:01". With no length there is nothing to stop at.
    if (shownLength > 0) shownPosition = std::min(shownPosition, shownLength);
    return ClockText(shownPosition) + " / " + ClockText(shownLength);
}

std::optional<WallTime> WallTimeAt(const std::optional<WallTime>& start, double seconds) {
    using namespace std::chrono;
    if (!start) return std::nullopt;
    const year_month_day date{year{start->year}, month{unsigned(start->month)}, day{unsigned(start->day)}};
    // The calendar types accept impossible dates such as 30 February, and ok() finds them out. The
    // time fields are plain numbers and need their own range checks.
    if (!date.ok() || start->hour < 0 || start->hour > 23 || start->minute < 0 || start->minute > 59 ||
        start->second < 0 || start->second > 59)
        return std::nullopt;
    // Adding on a time line carries over midnight and month ends: 2024-02-28 23:59:50 plus 15 s
    // gives 2024-02-29 00:00:05. No time zone is involved, so clock changes do not shift the
    // result.
    const sys_seconds at = sys_days{date} + hours{start->hour} + minutes{start->minute} +
                           std::chrono::seconds{start->second + WholeSeconds(seconds)};
    const sys_days day = floor<days>(at);
    const year_month_day shownDate{day};
    const hh_mm_ss<std::chrono::seconds> time{at - day};
    return WallTime{int(shownDate.year()),        int(unsigned(shownDate.month())), int(unsigned(shownDate.day())),
                    int(time.hours().count()),   int(time.minutes().count()),      int(time.seconds().count())};
}

std::string DateTimeText(const WallTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string TimeOfDayText(const WallTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

std::string ReadoutText(double position, double length, const std::optional<WallTime>& start) {
    std::string text = PositionText(position, length);
    if (const auto wall = WallTimeAt(start, position)) text += "   " + TimeOfDayText(*wall);
    return text;
}

std::string HoverText(double position, const std::optional<WallTime>& start) {
    std::string text = ClockText(position);
    if (const auto wall = WallTimeAt(start, position)) text += "   " + DateTimeText(*wall);
    return text;
}

}  // namespace lkv::playback
