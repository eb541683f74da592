// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingTime.h"

#include <cstdio>

namespace lkv {

// Converts between calendar dates and counts of seconds or milliseconds since 1970, and writes
// such counts as ISO text. The date arithmetic works in 400-year eras of 146097 days with years
// starting in March, which puts the leap day last; 719468 is the number of days from 0000-03-01 to
// 1970-01-01. May 1 thus has day-of-year (153 * 2 + 2) / 5 = 61, the days of March and April.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

namespace {

// Inverse of DaysFromCivil. For z = 0 the era is 4, yoe 369, doy 306 and mp 10, which gives
// 1970-01-01.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = std::int64_t(yoe) + era * 400 + (m <= 2);
}

}  // namespace

std::optional<std::int64_t> WallClockSeconds(const NameTime& t) {
    // Checked before the casts to unsigned, as a zero month or day would otherwise count as some
    // other date.
    if (t.month < 1 || t.day < 1 || t.second < 0) return std::nullopt;
    return DaysFromCivil(t.year, unsigned(t.month), unsigned(t.day)) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string IsoWallClock(std::int64_t seconds) {
    // Rounds down, so rest is never negative: -1 gives day -1 and 86399 seconds, or
    // 1969-12-31T23:59:59.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const std::int64_t rest = seconds - days * 86400;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return text;
}

std::string IsoUtc(std::int64_t millis) {
    // Kept in 0 to 999 for times before 1970 too: -1 gives 999, and the text ends in
    // 23:59:59.999Z.
    const std::int64_t fraction = ((millis % 1000) + 1000) % 1000;
    std::string text = IsoWallClock((millis - fraction) / 1000);
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%03lld", static_cast<long long>(fraction));
        text += digits;
    }
    return text + 'Z';
}

unsigned DaysInMonth(std::int64_t year, unsigned month) {
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace lkv
