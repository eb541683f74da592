// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of data_time.cfg: "%4d %02d %02d %02d %02d %02d" of the local
// date and time, exactly 19 characters, no line end.

#include <optional>
#include <string>
#include <string_view>

namespace lkv::camera {

inline constexpr std::size_t kClockTextLength = 19;

struct ClockFields {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// Empty when a field is out of its range (a year outside 1000-9999 would not
// give four digits), so that no malformed clock text is ever written.
std::optional<std::string> FormatClockText(const ClockFields& fields);
// Whether text has the 19-character shape the camera reads.
bool IsClockText(std::string_view text);

}  // namespace lkv::camera
