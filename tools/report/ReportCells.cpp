// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCells.h"

#include "platform/text/Unicode.h"

#include <cstdio>
#include <ctime>

namespace lkv {

namespace {

// Builds the texts of the form's date and time cells from a local time and a recording's file
// name. The name is decoded to code points first, so that positions count characters and not
// bytes, and the pieces cut from it are encoded back to UTF-8.
std::string Formatted(const char* format, int a, int b = 0, int c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Anything but an ASCII digit counts as 0, so the hour can be computed from whatever characters
// the name holds.
int DigitValue(char32_t c) { return c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : 0; }

}  // namespace

LocalDateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // struct tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::vector<ReportCell> DateTimeCells(const std::string& recordingName, const LocalDateTime& now) {
    std::vector<ReportCell> cells = {
        {2, 43, Formatted("%04d", now.year)},
        {2, 47, Formatted("%02d", now.month)},
        {2, 50, Formatted("%02d", now.day)},
    };
    const std::size_t slash = recordingName.find_last_of('/');
    const std::u32string name =
        DecodeUtf8(slash == std::string::npos ? recordingName : recordingName.substr(slash + 1));
    // Characters 1-6 are the date and 8-11 the time; a shorter name has neither.
    if (name.size() >= 12) {
        const std::u32string_view n(name);
        // "R240315_142530.avi" gives "2024-03-15" here. The characters are copied without a check
        // that they are digits.
        cells.push_back(
            {12, 8,
             "20" + EncodeUtf8(n.substr(1, 2)) + "-" + EncodeUtf8(n.substr(3, 2)) + "-" + EncodeUtf8(n.substr(5, 2))});
        // The hour only selects AM or PM; the copied digits stay on the 24-hour clock, so 14 and
        // 25 become "PM", two spaces, then 14, the hour sign and 25.
        const int hour = DigitValue(n[8]) * 10 + DigitValue(n[9]);
        cells.push_back({12, 23,
                         std::string(hour > 11 ? "PM" : "AM") + "  " + EncodeUtf8(n.substr(8, 2)) + "\u6642" +
                             EncodeUtf8(n.substr(10, 2))});
    } else {
        cells.push_back({12, 8, Formatted("%04d-%02d-%02d", now.year, now.month, now.day)});
        cells.push_back({12, 23, Formatted("%02d:%02d:%02d", now.hour, now.minute, now.second)});
    }
    return cells;
}

}  // namespace lkv
