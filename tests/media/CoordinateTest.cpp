#include "media/Coordinate.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

TEST(Coordinate, SignComesFromTheHemisphere) {
    struct Case {
        std::int32_t degrees, micro;
        char hemisphere;
        const char* text;
        double value;
    } cases[] = {
        {0, 435200, 'W', "-0.435200", -0.4352},   // west London: degrees 0 carry no sign
        {0, 861234, 'S', "-0.861234", -0.861234},
        {-33, 861234, 'S', "-33.861234", -33.861234},
        {-127, 33333, 'W', "-127.033333", -127.033333},
        {51, 500000, 'N', "51.500000", 51.5},
        {139, 7, 'E', "139.000007", 139.000007},
        {0, 0, 0, "0.000000", 0},
        {-5, 250000, 0, "-5.250000", -5.25},  // no letter: the degrees keep their sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoordinateText(c.degrees, c.micro, c.hemisphere), c.text) << c.text;
        EXPECT_DOUBLE_EQ(CoordinateValue(c.degrees, c.micro, c.hemisphere), c.value) << c.text;
    }
}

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

}  // namespace
}  // namespace lkv
