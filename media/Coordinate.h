// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way to turn a fix into a signed coordinate. The record keeps the
// sign only in the whole degrees, so a fix less than one degree south or west
// (-0.43 as degrees 0) would lose it; the hemisphere letter decides instead.
//
// The record keeps what the sentence said, also a position no place on earth
// has ("9910.0000" degrees, 75 minutes, a '-' among the minute digits). Every
// consumer of a position (track files, the map's script, the report, JSON
// that names a coordinate) asks HasUsablePosition or IsUsableFix first and
// treats anything else as no fix.

#include "RecordingMetadata.h"

#include <string>

namespace lkv {

// "%d.%06d" with the sign taken from the hemisphere ('S' or 'W' is negative),
// independent of the process's locale: "-0.435200".
std::string CoordinateText(std::int32_t degrees, std::int32_t micro, char hemisphere);
double CoordinateValue(std::int32_t degrees, std::int32_t micro, char hemisphere);

// Minutes within [0, 60) (millionths within [0, 1,000,000)) and the whole
// value within [-limit, limit].
bool IsCoordinateInRange(std::int32_t degrees, std::int32_t micro, std::int32_t limitDegrees);

inline constexpr std::int32_t kLatitudeLimit = 90;
inline constexpr std::int32_t kLongitudeLimit = 180;

// The latitude lies in [-90, 90] and the longitude in [-180, 180], both with
// minutes in [0, 60).
inline bool HasUsablePosition(const GpsTrackPoint& p) {
    return IsCoordinateInRange(p.latDegrees, p.latMicro, kLatitudeLimit) &&
           IsCoordinateInRange(p.lonDegrees, p.lonMicro, kLongitudeLimit);
}
// A valid fix (status 'A' from an RMC sentence) at a usable position.
inline bool IsUsableFix(const GpsTrackPoint& p) { return p.IsValid() && HasUsablePosition(p); }
// A usable fix decoded from its own sentence: what track files hold. The
// seconds filled with a neighbour (tunnel, bad checksum, warm-up) are not.
inline bool IsRealFix(const GpsTrackPoint& p) { return p.IsOwnFix() && HasUsablePosition(p); }

inline std::string LatitudeText(const GpsTrackPoint& p) {
    return CoordinateText(p.latDegrees, p.latMicro, p.northSouth);
}
inline std::string LongitudeText(const GpsTrackPoint& p) {
    return CoordinateText(p.lonDegrees, p.lonMicro, p.eastWest);
}
inline double Latitude(const GpsTrackPoint& p) { return CoordinateValue(p.latDegrees, p.latMicro, p.northSouth); }
inline double Longitude(const GpsTrackPoint& p) { return CoordinateValue(p.lonDegrees, p.lonMicro, p.eastWest); }

}  // namespace lkv
