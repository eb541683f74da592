// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit speeds are shown and exported in. GPS speeds come in knots and the
// camera's own figures in km/h (the unit its label always showed); everything
// that shows or writes a speed converts through here.

#include <optional>
#include <string_view>

namespace lkv {

enum class SpeedUnit { kKmh, kMph };

inline constexpr double kKmhPerKnot = 1.852;
inline constexpr double kKmhPerMph = 1.609344;

// The speed in unit; a non-finite speed stays non-finite.
double SpeedFromKnots(double knots, SpeedUnit unit);
double SpeedFromKmh(double kmh, SpeedUnit unit);

// "km/h" or "mph": the shown label and the stored setting.
std::string_view SpeedUnitLabel(SpeedUnit unit);
// "kmh" or "mph": for names that allow no slash (a CSV column, an option).
std::string_view SpeedUnitToken(SpeedUnit unit);
// A label or token, any letter case; none for anything else.
std::optional<SpeedUnit> ParseSpeedUnit(std::string_view text);

// The unit people of a territory read on their roads: mph in the United
// States ("US") and the United Kingdom ("GB"), km/h elsewhere.
SpeedUnit SpeedUnitOfTerritory(std::string_view isoCountryCode);

}  // namespace lkv
