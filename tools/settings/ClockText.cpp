// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/ClockText.h"

#include <cstdio>

namespace lkv::camera {

// Writes and checks the fixed-width clock text. FormatClockText tests each field's range before
// printing, while IsClockText looks only at the places of digits and spaces, so it accepts a month
// of 99.
std::optional<std::string> FormatClockText(const ClockFields& f) {
    const bool valid = f.year >= 1000 && f.year <= 9999 && f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 &&
                       f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 &&
                       f.second <= 59;
    if (!valid) return std::nullopt;
    // One extra char holds the terminating null that snprintf writes.
    char text[kClockTextLength + 1];
    const int n = std::snprintf(text, sizeof text, "%4d %02d %02d %02d %02d %02d", f.year, f.month, f.day, f.hour,
                                f.minute, f.second);
    // Four year digits and five groups of a space and two digits make 4 + 5 * 3 = 19.
    if (n != int(kClockTextLength)) return std::nullopt;
    return std::string(text, kClockTextLength);
}

bool IsClockText(std::string_view text) {
    if (text.size() != kClockTextLength) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        const char c = text[i];
        if (separator ? c != ' ' : (c < '0' || c > '9')) return false;
    }
    return true;
}

}  // namespace lkv::camera
