#pragma once
// The one way to turn a fix into a signed coordinate. The record keeps the
// sign only in the whole degrees, so a fix less than one degree south or west
// (-0.43 as degrees 0) would lose it; the hemisphere letter decides instead.

#include "RecordingMetadata.h"

#include <string>

namespace lkv {

// "%d.%06d" with the sign taken from the hemisphere ('S' or 'W' is negative),
// independent of the process's locale: "-0.435200".
std::string CoordinateText(std::int32_t degrees, std::int32_t micro, char hemisphere);
double CoordinateValue(std::int32_t degrees, std::int32_t micro, char hemisphere);

inline std::string LatitudeText(const GpsTrackPoint& p) {
    return CoordinateText(p.latDegrees, p.latMicro, p.northSouth);
}
inline std::string LongitudeText(const GpsTrackPoint& p) {
    return CoordinateText(p.lonDegrees, p.lonMicro, p.eastWest);
}
inline double Latitude(const GpsTrackPoint& p) {
    return CoordinateValue(p.latDegrees, p.latMicro, p.northSouth);
}
inline double Longitude(const GpsTrackPoint& p) {
    return CoordinateValue(p.lonDegrees, p.lonMicro, p.eastWest);
}

}  // namespace lkv
