// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time read-out beside the position slider: where the picture is and how
// long the recording runs ("1:23 / 10:00"), and the wall-clock time of that
// moment, the recording's start (from its name) plus the position. Also the
// text shown while the pointer hovers over the slider. No widgets; every
// input may come from a file or an engine thread, so none is trusted.

#include <cstdint>
#include <optional>
#include <string>

namespace lkv::playback {

// A recording's start as its file name gives it (local time of the camera).
struct WallTime {
    std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const WallTime&) const = default;
};

// "m:ss" under an hour, "h:mm:ss" from an hour on; whole seconds, truncated.
// Negative, non-finite or absurd values read as 0.
std::string ClockText(double seconds);
// "1:23 / 10:00"; the position never shows past the length. The length is
// rounded to the nearest second; an unknown length (0) shows as "0:00".
std::string PositionText(double position, double length);
// The start plus whole seconds, across days, months and years:
// "2026-08-12 08:31:26". None without a start or with an impossible one.
std::optional<WallTime> WallTimeAt(const std::optional<WallTime>& start, double seconds);
std::string DateTimeText(const WallTime& t);
std::string TimeOfDayText(const WallTime& t);

// The read-out: "1:23 / 10:00   08:31:26", the clock left off without a start.
std::string ReadoutText(double position, double length, const std::optional<WallTime>& start);
// Under the pointer: "1:23   2026-08-12 08:31:26".
std::string HoverText(double position, const std::optional<WallTime>& start);
// The read-out while nothing is open.
inline constexpr const char* kClosedReadout = "0:00 / 0:00";

}  // namespace lkv::playback
