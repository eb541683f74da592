// SPDX-License-Identifier: GPL-3.0-or-later
#include "Trips.h"

#include "media/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

namespace lkv {

namespace {

// Groups recordings into trips by the gaps between them, and separately works out distance and
// speeds from per-second side data. GroupTrips walks the recordings in time order and stretches
// the current trip until a gap is too long. ComputeTripFigures first merges its recordings into
// one map keyed by clock second, then walks that map in time order, so an overlapped second counts
// once.
constexpr double kEarthRadiusMetres = 6371008.8;  // the mean radius
constexpr double kKmhPerKnot = 1.852;
constexpr double kMovingKmh = 3.0;

// A negative duration counts as zero, so an end never lies before its start.
double EndOf(const TripRecording& r) { return double(r.startSeconds) + std::max(r.durationSeconds, 0.0); }

struct Second {
    const GpsTrackPoint* fix = nullptr;
    double speedKmh = -1;  // -1 when the second has no figure
};

}  // namespace

double HaversineMetres(double lat1, double lon1, double lat2, double lon2) {
    const double toRadians = std::numbers::pi / 180;
    const double dLat = (lat2 - lat1) * toRadians;
    const double dLon = (lon2 - lon1) * toRadians;
    const double a = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians) * std::pow(std::sin(dLon / 2), 2);
    // Rounding can lift the root just above 1 for nearly opposite points, and asin would then
    // return NaN.
    return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(a)));
}

std::vector<Trip> GroupTrips(std::span<const TripRecording> recordings) {
    std::vector<std::size_t> order(recordings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, since Trip refers to recordings by their place in the input. Full ties keep
    // the input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TripRecording& ra = recordings[a];
        const TripRecording& rb = recordings[b];
        if (ra.startSeconds != rb.startSeconds) return ra.startSeconds < rb.startSeconds;
        return !ra.isEvent && rb.isEvent;
    });

    std::vector<Trip> trips;
    double tripEnd = 0;
    for (const std::size_t i : order) {
        const TripRecording& r = recordings[i];
        // With a trip that ends at 60, a start at 62 still joins and a start at 63 opens a new
        // trip.
        if (trips.empty() || double(r.startSeconds) > tripEnd + kTripJoinSeconds) {
            trips.push_back({{}, r.startSeconds, 0});
            tripEnd = double(r.startSeconds);
        }
        trips.back().recordings.push_back(i);
        // An overlapping copy may end earlier than the trip so far: 20 to 40 within 0 to 60 leaves
        // the end at 60.
        tripEnd = std::max(tripEnd, EndOf(r));
        trips.back().seconds = tripEnd - double(trips.back().startSeconds);
    }
    return trips;
}

TripFigures ComputeTripFigures(std::span<const TripSideData> recordings) {
    std::map<std::int64_t, Second> seconds;
    for (const TripSideData& r : recordings) {
        const std::size_t count = std::max(r.gps.size(), r.speeds.size());
        for (std::size_t i = 0; i < count; ++i) {
            Second s;
            if (i < r.gps.size() && IsRealFix(r.gps[i])) {
                // Points into the caller's span, which must outlive the call's second pass.
                s.fix = &r.gps[i];
                s.speedKmh = r.gps[i].speedKnots * kKmhPerKnot;
            }
            // The camera's own figure replaces the one derived from knots.
            if (i < r.speeds.size() && r.speeds[i] >= 0) s.speedKmh = r.speeds[i];
            // An empty second is not entered, so a later recording that overlaps it can still fill
            // it.
            if (!s.fix && s.speedKmh < 0) continue;
            // Does nothing when the second is already there, which is how the first recording
            // wins.
            seconds.try_emplace(r.startSeconds + std::int64_t(i), s);
        }
    }

    TripFigures figures;
    const GpsTrackPoint* previous = nullptr;
    double movingSum = 0;
    int movingCount = 0;
    for (const auto& [wallSecond, s] : seconds) {
        if (s.fix) {
            // Seconds without a fix are bridged by a straight line between the fixes on either
            // side.
            if (previous)
                figures.distanceMetres +=
                    HaversineMetres(Latitude(*previous), Longitude(*previous), Latitude(*s.fix), Longitude(*s.fix));
            previous = s.fix;
        }
        // Keeps NaN and infinity out of the sum. The -1 for no figure passes, but is below both
        // the maximum's start of 0 and the moving limit.
        if (std::isfinite(s.speedKmh)) {
            figures.maxSpeedKmh = std::max(figures.maxSpeedKmh, s.speedKmh);
            if (s.speedKmh >= kMovingKmh) {
                movingSum += s.speedKmh;
                ++movingCount;
            }
        }
    }
    if (movingCount > 0) figures.movingSpeedKmh = movingSum / movingCount;
    return figures;
}

}  // namespace lkv
