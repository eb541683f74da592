// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the form's date and time cells.

#include <string>
#include <vector>

namespace lkv {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

LocalDateTime LocalNow();

struct ReportCell {
    int row = 0;
    int column = 0;
    std::string text;  // UTF-8
};

inline constexpr int kAddressRow = 14;
inline constexpr int kAddressColumn = 8;

// Today's year, month and day, then the recording's date and time, in the
// order they are written. The recording's come from the characters of its file
// name (folders are dropped); without a usable name, from now.
std::vector<ReportCell> DateTimeCells(const std::string& recordingName, const LocalDateTime& now);

}  // namespace lkv
