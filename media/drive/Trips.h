// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recordings that follow on in time form a trip: the camera cuts a drive into
// files of a minute or so, and copies the moments around an event into an
// Event file that overlaps them.

#include "media/RecordingMetadata.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace lkv {

// A recording may start at most this long after the trip so far has ended.
inline constexpr double kTripJoinSeconds = 2.0;

struct TripRecording {
    std::filesystem::path path;
    std::int64_t startSeconds = 0;  // the camera's clock, from the name
    double durationSeconds = 0;     // from the file
    bool isEvent = false;
};

struct Trip {
    std::vector<std::size_t> recordings;  // indices into the input, in time order
    std::int64_t startSeconds = 0;
    double seconds = 0;  // from the first start to the last end
};

// Normal recordings come before Event copies that start at the same moment.
std::vector<Trip> GroupTrips(std::span<const TripRecording> recordings);

// The side data of one recording of a trip, as the catalogue holds them.
struct TripSideData {
    std::int64_t startSeconds = 0;
    std::span<const GpsTrackPoint> gps;    // one point per second
    std::span<const std::int32_t> speeds;  // the camera's figure per second, -1 for none
};

struct TripFigures {
    double distanceMetres = 0;  // along the real fixes, each second once
    double maxSpeedKmh = 0;
    double movingSpeedKmh = 0;  // the mean over the seconds at walking pace or more
};

// Seconds the reader filled with a neighbouring fix are not fixes and add no
// distance. Where recordings overlap, the first that holds a second (in the
// order given) speaks for it.
TripFigures ComputeTripFigures(std::span<const TripSideData> recordings);

// Great-circle distance in metres between two positions in degrees.
double HaversineMetres(double lat1, double lon1, double lat2, double lon2);

}  // namespace lkv
