// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/drive/Trips.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace lkv {
namespace {

// Checks how recordings are grouped into trips and how distance and speed are worked out from
// their GPS points. Rec and Names let the grouping cases be written and compared as short names.
// Fix builds the points, and each TripSideData ties a list of them to its start second, one point
// a second.
TripRecording Rec(std::string name, std::int64_t start, double seconds, bool event = false) {
    return {name, start, seconds, event};
}

// A trip holds indices, so recs must be the same list, in the same order, that GroupTrips was
// given.
std::vector<std::vector<std::string>> Names(const std::vector<Trip>& trips, std::span<const TripRecording> recs) {
    std::vector<std::vector<std::string>> out;
    for (const Trip& t : trips) {
        out.emplace_back();
        for (std::size_t i : t.recordings) out.back().push_back(recs[i].path.string());
    }
    return out;
}

TEST(Trips, RecordingsThatFollowWithinTwoSecondsFormOneTrip) {
    // The list is out of order on purpose: grouping has to go by start time.
    const std::vector<TripRecording> recs = {
        Rec("c", 1000 + 122, 60),  // 2 s after b ends: still the same trip
        Rec("a", 1000, 60),
        Rec("b", 1000 + 60, 60),
        Rec("d", 1000 + 185, 60),  // 3 s after c ends: a new trip
    };
    const auto trips = GroupTrips(recs);
    EXPECT_EQ(Names(trips, recs), (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"d"}}));
    EXPECT_EQ(trips[0].startSeconds, 1000);
    // The trip runs from 1000 to 1182, so the 2-second gap before c counts although the recordings
    // add up to 180.
    EXPECT_DOUBLE_EQ(trips[0].seconds, 182);
    EXPECT_DOUBLE_EQ(trips[1].seconds, 60);
}

TEST(Trips, AnEventCopyInsideANormalRecordingBelongsToItsTripAndAddsNoTime) {
    const std::vector<TripRecording> recs = {
        Rec("event", 1030, 20, true),
        Rec("n1", 1000, 60),
        Rec("n2", 1060, 60),
        Rec("event-at-start", 1060, 10, true),
    };
    const auto trips = GroupTrips(recs);
    EXPECT_EQ(Names(trips, recs),
              (std::vector<std::vector<std::string>>{{"n1", "event", "n2", "event-at-start"}}));
    // The four lengths add up to 150, but the event copies lie inside n1 and n2 and add nothing.
    EXPECT_DOUBLE_EQ(trips[0].seconds, 120);
}

GpsTrackPoint Fix(double lat, double lon, double knots, std::uint8_t fill = kFillDecoded) {
    GpsTrackPoint p;
    p.status = 'A';
    p.isRmc = 1;
    p.fillState = fill;
    p.northSouth = lat < 0 ? 'S' : 'N';
    p.eastWest = lon < 0 ? 'W' : 'E';
    // The whole degrees carry the sign and the fraction does not: -33.9 becomes -33 and 900000.
    // Rounding is needed because 35.001 less 35 is not exactly 0.001 in binary, and cutting it off
    // could lose a millionth.
    const auto split = [](double v, std::int32_t& deg, std::int32_t& micro) {
        const double a = std::fabs(v);
        deg = std::int32_t(a) * (v < 0 ? -1 : 1);
        micro = std::int32_t(std::lround((a - std::floor(a)) * 1e6));
    };
    split(lat, p.latDegrees, p.latMicro);
    split(lon, p.lonDegrees, p.lonMicro);
    p.speedKnots = knots;
    return p;
}

TEST(TripFiguresTest, DistanceAlongRealFixesEachSecondOnce) {
    // 0.001° of latitude is 111.2 m. A copied fix (a tunnel) adds nothing, and
    // the overlapping event copy repeats seconds the normal file already holds.
    const std::vector<GpsTrackPoint> normal = {Fix(35.000, 139.0, 10), Fix(35.001, 139.0, 20),
                                               Fix(35.001, 139.0, 0, kFillCopied), Fix(35.002, 139.0, 30)};
    // These points stand for seconds 101 and 102. The first repeats the normal file's fix, and the
    // second is a copied one whose 99 knots and far position must not count.
    const std::vector<GpsTrackPoint> event = {Fix(35.001, 139.0, 20), Fix(36.0, 139.0, 99, kFillCopied)};
    const std::vector<std::int32_t> noSpeeds;
    const std::vector<TripSideData> side = {{100, normal, noSpeeds}, {101, event, noSpeeds}};
    const TripFigures f = ComputeTripFigures(side);
    EXPECT_NEAR(f.distanceMetres, 2 * 111.195, 0.1);
    EXPECT_NEAR(f.maxSpeedKmh, 30 * 1.852, 1e-9);
    // Three real fixes count, which gives 20 knots or 37.04 km/h. The copied point's 0 would pull
    // this down if it were included.
    EXPECT_NEAR(f.movingSpeedKmh, (10 + 20 + 30) * 1.852 / 3, 1e-9);
}

TEST(TripFiguresTest, TheCamerasSpeedFigureSpeaksForItsSecond) {
    const std::vector<GpsTrackPoint> gps = {Fix(-33.9, -70.6, 10), Fix(-33.9, -70.6, 10)};
    // The 72 must win over the fix of the same second, whose 10 knots would be 18.52 km/h.
    const std::vector<std::int32_t> speeds = {72, -1};
    const std::vector<TripSideData> side = {{0, gps, speeds}};
    const TripFigures f = ComputeTripFigures(side);
    EXPECT_DOUBLE_EQ(f.maxSpeedKmh, 72);
    EXPECT_DOUBLE_EQ(f.distanceMetres, 0);
}

TEST(TripFiguresTest, HaversineAcrossTheAntimeridianAndTheEquator) {
    // The points are 0.002° apart across the 180° line, though their longitudes differ by 359.998
    // as plain numbers.
    EXPECT_NEAR(HaversineMetres(0, 179.999, 0, -179.999), 222.4, 0.1);
    EXPECT_NEAR(HaversineMetres(0.0005, 10, -0.0005, 10), 111.2, 0.1);
}

}  // namespace
}  // namespace lkv
