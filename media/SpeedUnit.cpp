// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedUnit.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace lkv {

// Converts speeds to the chosen unit by way of km/h, names the units and reads those names back.
// Knots are first turned into km/h, so 100 knots become 185.2 km/h or about 115.1 mph.
double SpeedFromKmh(double kmh, SpeedUnit unit) { return unit == SpeedUnit::kMph ? kmh / kKmhPerMph : kmh; }

double SpeedFromKnots(double knots, SpeedUnit unit) { return SpeedFromKmh(knots * kKmhPerKnot, unit); }

std::string_view SpeedUnitLabel(SpeedUnit unit) { return unit == SpeedUnit::kMph ? "mph" : "km/h"; }

std::string_view SpeedUnitToken(SpeedUnit unit) { return unit == SpeedUnit::kMph ? "mph" : "kmh"; }

std::optional<SpeedUnit> ParseSpeedUnit(std::string_view text) {
    std::string lower(text);
    // Goes through unsigned char because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The text must match whole; surrounding spaces are not removed here.
    for (const SpeedUnit unit : {SpeedUnit::kKmh, SpeedUnit::kMph})
        if (lower == SpeedUnitLabel(unit) || lower == SpeedUnitToken(unit)) return unit;
    return std::nullopt;
}

SpeedUnit SpeedUnitOfTerritory(std::string_view isoCountryCode) {
    return isoCountryCode == "US" || isoCountryCode == "GB" ? SpeedUnit::kMph : SpeedUnit::kKmh;
}

}  // namespace lkv
