// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Coordinate.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

// Pins down how a coordinate held as whole degrees, millionths and a hemisphere letter turns into
// text and a number, and when a position counts as usable. 'S' and 'W' make the result negative,
// and without a letter the sign of the degrees stands. The range check works on one coordinate,
// HasUsablePosition on a whole point, and IsUsableFix also looks at the point's status.
TEST(Coordinate, SignComesFromTheHemisphere) {
    struct Case {
        std::int32_t degrees, micro;
        char hemisphere;
        const char* text;
        double value;
    } cases[] = {
        {0, 435200, 'W', "-0.435200", -0.4352},  // west London: degrees 0 carry no sign
        {0, 861234, 'S', "-0.861234", -0.861234},
        {-33, 861234, 'S', "-33.861234", -33.861234},
        {-127, 33333, 'W', "-127.033333", -127.033333},
        {51, 500000, 'N', "51.500000", 51.5},
        {139, 7, 'E', "139.000007", 139.000007},
        {0, 0, 0, "0.000000", 0},
        {-5, 250000, 0, "-5.250000", -5.25},  // no letter: the degrees keep their sign
    };
    // The row -127, 33333, 'W' covers two traps: the millionths need a leading zero to read
    // .033333, and the minus of the degrees must not cancel the one from the letter.
    for (const Case& c : cases) {
        EXPECT_EQ(CoordinateText(c.degrees, c.micro, c.hemisphere), c.text) << c.text;
        EXPECT_DOUBLE_EQ(CoordinateValue(c.degrees, c.micro, c.hemisphere), c.value) << c.text;
    }
}

// Both degrees are 0 and the letters differ in sign, so reading the other axis's letter would flip
// both results.
TEST(Coordinate, PointHelpersUseTheirOwnHemisphere) {
    GpsTrackPoint p;
    p.latDegrees = 0;
    p.latMicro = 123456;
    p.northSouth = 'S';
    p.lonDegrees = 0;
    p.lonMicro = 654321;
    p.eastWest = 'E';
    EXPECT_EQ(LatitudeText(p), "-0.123456");
    EXPECT_EQ(LongitudeText(p), "0.654321");
    EXPECT_DOUBLE_EQ(Latitude(p), -0.123456);
    EXPECT_DOUBLE_EQ(Longitude(p), 0.654321);
}

TEST(Coordinate, RangeAtAndPastEachLimit) {
    struct Case {
        std::int32_t degrees, micro, limit;
        bool inRange;
    } cases[] = {
        {90, 0, kLatitudeLimit, true},
        {-90, 0, kLatitudeLimit, true},
        {89, 999999, kLatitudeLimit, true},
        {90, 1, kLatitudeLimit, false},
        {91, 0, kLatitudeLimit, false},
        {-90, 1, kLatitudeLimit, false},
        {99, 166666, kLatitudeLimit, false},         // "9910.0000"
        {21474836, 1666666, kLatitudeLimit, false},  // digits past the 32-bit range
        {180, 0, kLongitudeLimit, true},
        {-180, 0, kLongitudeLimit, true},
        {179, 999999, kLongitudeLimit, true},
        {180, 1, kLongitudeLimit, false},
        {181, 0, kLongitudeLimit, false},
        {99, 166666, kLongitudeLimit, true},
        {37, 999999, kLatitudeLimit, true},    // 59.99994 minutes
        {37, 1000000, kLatitudeLimit, false},  // 60 minutes
        {37, 1250000, kLatitudeLimit, false},  // 75 minutes, which "%06d" would show as 37.125
        {0, -83333, kLatitudeLimit, false},    // a '-' among the minute digits
        {0, 0, kLatitudeLimit, true},
    };
    // A limit is inside only with zero millionths: 90 and 0 pass, 90 and 1 do not. The distance
    // from zero counts, so -90 and 1 fails too. Millionths outside 0 to 999999 are refused even
    // well inside the limit, as in 37 and 1000000.
    for (const Case& c : cases)
        EXPECT_EQ(IsCoordinateInRange(c.degrees, c.micro, c.limit), c.inRange)
            << c.degrees << " " << c.micro << " within " << c.limit;
}

TEST(Coordinate, UsableFixNeedsValidityAndAPositionOnTheGlobe) {
    GpsTrackPoint p;
    p.status = 'A';
    p.isRmc = 1;
    p.latDegrees = -33;
    p.latMicro = 861234;
    p.northSouth = 'S';
    p.lonDegrees = 151;
    p.lonMicro = 209900;
    p.eastWest = 'E';
    EXPECT_TRUE(IsUsableFix(p));
    // The variants are copies of a good point with one field changed, so a failure points at that
    // field.
    GpsTrackPoint farNorth = p;
    farNorth.latDegrees = 99;
    EXPECT_FALSE(HasUsablePosition(farNorth));
    EXPECT_FALSE(IsUsableFix(farNorth));
    GpsTrackPoint farEast = p;
    farEast.lonMicro = 1000000;
    EXPECT_FALSE(IsUsableFix(farEast)) << "the longitude's minutes count as well";
    // Status 'V' leaves the position usable but not the fix, which keeps the two checks distinct.
    GpsTrackPoint warning = p;
    warning.status = 'V';
    EXPECT_TRUE(HasUsablePosition(warning));
    EXPECT_FALSE(IsUsableFix(warning));
}

}  // namespace
}  // namespace lkv
