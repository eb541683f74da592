// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The camera's clock as a count of seconds, for arithmetic on recording times.
// The camera keeps no time zone; these values are its wall clock.

#include "DataDirStruct.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lkv {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);

// Seconds since 1970-01-01 00:00 of the camera's clock; none for the zero
// month or day that the name rules let through.
std::optional<std::int64_t> WallClockSeconds(const NameTime& time);

// "YYYY-MM-DDTHH:MM:SS", without a zone.
std::string IsoWallClock(std::int64_t seconds);

// "YYYY-MM-DDTHH:MM:SSZ" of a UTC time in milliseconds since 1970, with
// ".mmm" before the Z when the time is not a whole second.
std::string IsoUtc(std::int64_t millis);

// Days of a month (1 to 12) of a proleptic Gregorian year; 0 for another month.
unsigned DaysInMonth(std::int64_t year, unsigned month);

}  // namespace lkv
