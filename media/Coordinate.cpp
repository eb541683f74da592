// SPDX-License-Identifier: GPL-3.0-or-later
#include "Coordinate.h"

#include <cstdio>
#include <cstdlib>

namespace lkv {

namespace {

// An unknown or missing letter leaves the sign the degrees carry.
bool IsNegative(std::int32_t degrees, char hemisphere) {
    if (hemisphere == 'S' || hemisphere == 'W') return true;
    if (hemisphere == 'N' || hemisphere == 'E') return false;
    return degrees < 0;
}

}  // namespace

std::string CoordinateText(std::int32_t degrees, std::int32_t micro, char hemisphere) {
    const bool negative = IsNegative(degrees, hemisphere);
    // Widened first, because the magnitude of the smallest 32-bit value does not fit in 32 bits.
    const long long whole = std::llabs(static_cast<long long>(degrees));
    char text[48];
    // Integer conversions carry no locale-dependent characters.
    std::snprintf(text, sizeof text, "%s%lld.%06d", negative ? "-" : "", whole, micro);
    return text;
}

bool IsCoordinateInRange(std::int32_t degrees, std::int32_t micro, std::int32_t limitDegrees) {
    constexpr std::int32_t kMicroPerDegree = 1'000'000;
    if (micro < 0 || micro >= kMicroPerDegree) return false;
    const long long whole = std::llabs(static_cast<long long>(degrees));
    // The limit itself is allowed only without a fraction: 90 with micro 0 passes, 90 with micro 1
    // does not.
    return whole < limitDegrees || (whole == limitDegrees && micro == 0);
}

double CoordinateValue(std::int32_t degrees, std::int32_t micro, char hemisphere) {
    const bool negative = IsNegative(degrees, hemisphere);
    // The fraction is added to the magnitude and the sign set last. Degrees -12, micro 500000 and
    // 'S' give 12.5, then -12.5; adding to -12 directly would give -11.5.
    const double magnitude = std::llabs(static_cast<long long>(degrees)) + micro / 1e6;
    return negative ? -magnitude : magnitude;
}

}  // namespace lkv
