// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/NmeaSentence.h"

#include "tests/support/CameraFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace lkv {
namespace {

using lkv::test::NmeaSentence;

// Feeds GPS sentences to the parser one at a time and examines the track point that each fills.
// WithPoints sizes the point array beforehand, because the parser writes to a given index and
// ignores one outside the array. The firstValid variable is handed by reference from call to call:
// it starts as kNoValidPoint and ends up holding the index of the first fix with status 'A'.
// Sentences go in by rising index, and FillLeadingPoints runs last because it needs the final
// firstValid to know which points to fill.
RecordingMetadata WithPoints(int count) {
    RecordingMetadata m;
    m.gpsPoints.assign(std::size_t(count), GpsTrackPoint{});
    m.gpsCount = count;
    return m;
}

const std::string kValidRmc = NmeaSentence("GPRMC,133000.00,A,3734.5678,N,12702.0000,E,10.5,45.0,250516,,,A");

TEST(ParseGpsSentence, DecodesAValidRmcFix) {
    RecordingMetadata m = WithPoints(1);
    int firstValid = kNoValidPoint;
    ASSERT_TRUE(ParseGpsSentence(m, 0, firstValid, true, kValidRmc));
    const GpsTrackPoint& p = m.gpsPoints[0];
    EXPECT_EQ(p.status, 'A');
    EXPECT_EQ(p.isRmc, 1);
    EXPECT_EQ(p.fillState, kFillDecoded);
    EXPECT_EQ(p.northSouth, 'N');
    EXPECT_EQ(p.eastWest, 'E');
    // The field packs degrees and minutes together: 3734.5678 is 37 degrees and 34.5678 minutes,
    // and 34.5678 / 60 = 0.576130 degrees, kept as 576130 millionths. The longitude's 2 / 60 =
    // 0.0333333 is cut to 33333.
    EXPECT_EQ(p.latDegrees, 37);
    EXPECT_EQ(p.latMicro, 576130);
    EXPECT_EQ(p.lonDegrees, 127);
    EXPECT_EQ(p.lonMicro, 33333);
    EXPECT_DOUBLE_EQ(p.speedKnots, 10.5);
    EXPECT_TRUE(p.IsValid());
    EXPECT_EQ(firstValid, 0);
}

// One sentence body, without '$' and checksum, and the point it must decode to; name becomes the
// test's suffix, so it may hold only letters, digits and underscores.
struct FieldCase {
    const char* name;
    std::string body;
    std::int32_t latDegrees, latMicro, lonDegrees, lonMicro;
    char northSouth, eastWest;
    double speed;
    std::uint8_t isRmc;
};

class ParseGpsFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ParseGpsFields, DecodesByPosition) {
    const FieldCase& c = GetParam();
    RecordingMetadata m = WithPoints(1);
    int firstValid = kNoValidPoint;
    ASSERT_TRUE(ParseGpsSentence(m, 0, firstValid, true, NmeaSentence(c.body)));
    const GpsTrackPoint& p = m.gpsPoints[0];
    EXPECT_EQ(p.latDegrees, c.latDegrees);
    EXPECT_EQ(p.latMicro, c.latMicro);
    EXPECT_EQ(p.lonDegrees, c.lonDegrees);
    EXPECT_EQ(p.lonMicro, c.lonMicro);
    EXPECT_EQ(p.northSouth, c.northSouth);
    EXPECT_EQ(p.eastWest, c.eastWest);
    EXPECT_DOUBLE_EQ(p.speedKnots, c.speed);
    EXPECT_EQ(p.isRmc, c.isRmc);
}

// The sign goes on the degrees alone, so 37 degrees south is -37 with a positive 576130, and
// 26.112 minutes west of zero, 435200, leaves only eastWest to tell the side. In 373.5678 the
// degrees are 3 and the minutes read as 35.678, since 35.678 / 60 = 0.594633. An empty field still
// takes up its position, so the fields after it do not shift.
INSTANTIATE_TEST_SUITE_P(
    Sentences, ParseGpsFields,
    ::testing::Values(FieldCase{"SouthWestNegateDegreesOnly", "GPRMC,1,A,3734.5678,s,12702.0000,w,1.0,,", -37, 576130,
                                -127, 33333, 'S', 'W', 1.0, 1},
                      FieldCase{"EmptyLatitudeKeepsLaterFields", "GPRMC,1,A,,N,12702.0000,E,2.5,,", 0, 0, 127, 33333,
                                'N', 'E', 2.5, 1},
                      FieldCase{"OtherTalkerIsNotRmc", "GNRMC,1,A,3734.5678,N,12702.0000,E,3.0,,", 37, 576130, 127,
                                33333, 'N', 'E', 3.0, 0},
                      FieldCase{"ThreeDigitLatitude", "GPRMC,1,A,373.5678,N,00000.0000,E,0,,", 3, 594633, 0, 0, 'N',
                                'E', 0, 1},
                      FieldCase{"ExtraDecimalsCutOff", "GPRMC,1,A,3734.567891,N,12702.5,E,0,,", 37, 576131, 127, 41666,
                                'N', 'E', 0, 1},
                      FieldCase{"SubDegreeWestKeepsZeroDegrees", "GPRMC,1,A,5130.0000,N,00026.1120,W,0.5,,", 51, 500000,
                                0, 435200, 'N', 'W', 0.5, 1},
                      FieldCase{"GarbageFieldsDecodeAsFarAsDigitsGo", "GPRMC,1,A,3x34.5,N,abc,E,1e1,,", 0, 575000, 0, 0,
                                'N', 'E', 10, 1},
                      // The checksum belongs to the last field, so it reaches the minutes' digits.
                      FieldCase{"LatitudeIsTheLastField", "GPRMC,1,A,3734.5678", 37, 57613, 0, 0, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseGpsSentence, ChecksumMismatchHoldsAValidPreviousFix) {
    RecordingMetadata m = WithPoints(2);
    int firstValid = kNoValidPoint;
    ASSERT_TRUE(ParseGpsSentence(m, 0, firstValid, true, kValidRmc));
    std::string broken = kValidRmc;
    // Whatever the last checksum digit is, this swaps it for a different one, so the body stays
    // intact and only the checksum disagrees.
    broken.back() = broken.back() == '0' ? '1' : '0';
    EXPECT_FALSE(ParseGpsSentence(m, 1, firstValid, true, broken));
    const GpsTrackPoint& held = m.gpsPoints[1];
    EXPECT_EQ(held.latMicro, 576130);
    // A held point repeats the position but not the speed, which is set to 0.
    EXPECT_EQ(held.speedKnots, 0);
    EXPECT_EQ(held.fillState, kFillCopied);
    EXPECT_TRUE(held.IsValid());
}

TEST(ParseGpsSentence, ChecksumMismatchAtIndexZeroLeavesAZeroPoint) {
    RecordingMetadata m = WithPoints(1);
    int firstValid = kNoValidPoint;
    std::string broken = kValidRmc;
    // Index 10 is the fourth digit of the time: "$GPRMC," takes 0 to 6 and "1330" takes 7 to 10.
    // The body changes while the checksum stays, and there is no earlier fix to hold.
    broken[10] = '9';
    EXPECT_FALSE(ParseGpsSentence(m, 0, firstValid, true, broken));
    EXPECT_EQ(m.gpsPoints[0].status, 0);
    EXPECT_EQ(m.gpsPoints[0].latDegrees, 0);
    EXPECT_EQ(firstValid, kNoValidPoint);
}

TEST(ParseGpsSentence, ChecksumRules) {
    // A body whose checksum has a hex letter, so that its case matters.
    std::string body, good;
    // While good is empty, find gives npos, npos + 1 wraps to 0 and the search finds nothing, so
    // the loop runs at least once. After that the search starts behind the '*', since the body has
    // capitals of its own. Each new speed changes the checksum until it has a letter.
    for (int speed = 0; good.find_first_of("ABCDEF", good.find('*') + 1) == std::string::npos; ++speed) {
        body = "GPRMC,1,A,3734.5678,N,12702.0000,E," + std::to_string(speed) + ",,";
        good = NmeaSentence(body);
    }
    std::string lower = good;
    // Only the part from '*' on is lowered, because the letters of the body are themselves summed.
    for (std::size_t i = lower.find('*'); i < lower.size(); ++i) lower[i] = char(std::tolower(lower[i]));
    int firstValid = kNoValidPoint;
    RecordingMetadata m = WithPoints(1);
    EXPECT_TRUE(ParseGpsSentence(m, 0, firstValid, true, lower)) << "hex digits of either case";
    // The body's checksum contains a letter from A to F, so it cannot be 0; both the missing '*'
    // here and the "*00" below therefore disagree with it.
    EXPECT_FALSE(ParseGpsSentence(m, 0, firstValid, true, "$" + body)) << "no '*' expects 0";
    EXPECT_TRUE(ParseGpsSentence(m, 0, firstValid, false, "$" + body + "*00")) << "verification off";
    EXPECT_FALSE(ParseGpsSentence(m, 0, firstValid, true, "$" + body + "*G1"));
}

TEST(ParseGpsSentence, InvalidStatusAfterValidFixHoldsIt) {
    RecordingMetadata m = WithPoints(3);
    int firstValid = kNoValidPoint;
    // With no valid fix before it, a 'V' sentence is decoded as it stands and does not set
    // firstValid.
    EXPECT_TRUE(ParseGpsSentence(m, 0, firstValid, true, NmeaSentence("GPRMC,1,V,1111.1111,N,02222.2222,E,5,,")));
    EXPECT_EQ(m.gpsPoints[0].status, 'V');
    EXPECT_EQ(m.gpsPoints[0].latDegrees, 11) << "a warning fix is still decoded";
    EXPECT_TRUE(ParseGpsSentence(m, 1, firstValid, true, kValidRmc));
    // The same sentence after a valid fix gives the held position, 37 rather than 11 degrees. The
    // call still returns true, unlike a checksum mismatch, which also holds the fix but returns
    // false.
    EXPECT_TRUE(ParseGpsSentence(m, 2, firstValid, true, NmeaSentence("GPRMC,1,V,1111.1111,N,02222.2222,E,5,,")));
    EXPECT_EQ(m.gpsPoints[2].latDegrees, 37);
    EXPECT_EQ(m.gpsPoints[2].fillState, kFillCopied);
    EXPECT_EQ(m.gpsPoints[2].speedKnots, 0);
    EXPECT_EQ(firstValid, 1);
}

TEST(ParseGpsSentence, IndexOutsideThePointsIsIgnored) {
    RecordingMetadata m = WithPoints(1);
    int firstValid = kNoValidPoint;
    // Index 1 is one past the single point. Both calls report success yet leave firstValid alone,
    // so a return of true does not prove that a point was written.
    EXPECT_TRUE(ParseGpsSentence(m, 1, firstValid, true, kValidRmc));
    EXPECT_TRUE(ParseGpsSentence(m, -1, firstValid, true, kValidRmc));
    EXPECT_EQ(firstValid, kNoValidPoint);
}

TEST(FillLeadingPoints, CopiesTheFirstValidPointBackwards) {
    RecordingMetadata m = WithPoints(4);
    m.gpsPoints[2].status = 'A';
    m.gpsPoints[2].isRmc = 1;
    m.gpsPoints[2].latDegrees = 35;
    m.gpsPoints[2].speedKnots = 20;
    m.gpsPoints[3].latDegrees = 36;
    // Points 0 and 1 take the position of point 2 with speed 0; the source and the points after it
    // keep their values.
    FillLeadingPoints(m, 2);
    for (int i : {0, 1}) {
        EXPECT_EQ(m.gpsPoints[std::size_t(i)].latDegrees, 35);
        EXPECT_EQ(m.gpsPoints[std::size_t(i)].speedKnots, 0);
        EXPECT_EQ(m.gpsPoints[std::size_t(i)].fillState, kFillCopied);
    }
    EXPECT_EQ(m.gpsPoints[2].speedKnots, 20);
    EXPECT_EQ(m.gpsPoints[3].latDegrees, 36);

    RecordingMetadata untouched = WithPoints(2);
    untouched.gpsPoints[0].latDegrees = 1;
    // Nothing lies before index 0, kNoValidPoint names no source, and 5 is beyond the two points,
    // so each call must change nothing.
    FillLeadingPoints(untouched, 0);
    FillLeadingPoints(untouched, kNoValidPoint);
    FillLeadingPoints(untouched, 5);
    EXPECT_EQ(untouched.gpsPoints[0].latDegrees, 1);
    EXPECT_EQ(untouched.gpsPoints[1].fillState, kFillDecoded);
}

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number. Text that does not begin with a number gives 0, as does "+-1", because only one sign is
// accepted.
TEST(ParseDecimalPrefix, BehavesLikeStrtodInTheCLocale) {
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix("10.5"), 10.5);
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix(" -0.98,"), -0.98);
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix("+3"), 3);
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix(".25x"), 0.25);
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix("x1"), 0);
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix(""), 0);
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix("+-1"), 0);
}

// The sentence's own time of day (field 2) and date (field 10) make the
// fix's UTC stamp; anything less than both, or a moment no calendar has, none.
TEST(ParseGpsSentence, TheSentencesDateAndTimeAreItsUtcStamp) {
    // Dates are day, month, year: 140324 with 233010 is 14 March 2024, 23:30:10. The leap second
    // 23:59:60 on 31 December 2016 lands on the following midnight. Refused are 29 February 2023,
    // 31 November, hour 24, minute 60, wrong lengths, and a letter O in place of a zero.
    const struct {
        const char* time;
        const char* date;
        std::optional<std::int64_t> millis;  // since 1970
    } cases[] = {
        {"233010", "140324", 1710459010000},   {"233010.00", "140324", 1710459010000},
        {"233010.5", "140324", 1710459010500}, {"000000.001", "010100", 946684800001},
        {"235960", "311216", 1483228800000},  // a leap second
        {"120000", "290224", 1709208000000},  // 2024 is a leap year
        {"120000", "290223", std::nullopt},    {"120000", "311124", std::nullopt},
        {"240000", "140324", std::nullopt},    {"236000", "140324", std::nullopt},
        {"2330", "140324", std::nullopt},      {"233010.x", "140324", std::nullopt},
        {"233010", "", std::nullopt},          {"", "140324", std::nullopt},
        {"233010", "1403245", std::nullopt},   {"233010", "14O324", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string sentence =
            NmeaSentence(std::string("GPRMC,") + c.time + ",A,3734.5678,N,12702.0000,E,10.5,45.0," + c.date + ",,,A");
        RecordingMetadata m = WithPoints(1);
        int firstValid = kNoValidPoint;
        ASSERT_TRUE(ParseGpsSentence(m, 0, firstValid, true, sentence)) << sentence;
        // The call succeeds even where no stamp can be made; a bad date or time costs the point
        // its utcMillis but not its position.
        EXPECT_EQ(m.gpsPoints[0].utcMillis, c.millis) << sentence;
        EXPECT_TRUE(m.gpsPoints[0].IsOwnFix());
    }
    // The date as the last field, before the checksum.
    RecordingMetadata m = WithPoints(1);
    int firstValid = kNoValidPoint;
    // Here '*' follows the date directly, so the date must end there and not at a comma.
    ParseGpsSentence(m, 0, firstValid, true, NmeaSentence("GPRMC,233010,A,3734.5678,N,12702.0000,E,1,45,140324"));
    EXPECT_EQ(m.gpsPoints[0].utcMillis, 1710459010000);
    // Another sentence type has no date in field 10.
    m = WithPoints(1);
    // Field 10 of this sentence is 545.4, the altitude, which must not be taken for a date.
    ParseGpsSentence(m, 0, firstValid, true,
                     NmeaSentence("GPGGA,233010,3734.5678,N,12702.0000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_EQ(m.gpsPoints[0].utcMillis, std::nullopt);
}

// A second filled with the previous fix is no fix of its own and has no time.
TEST(ParseGpsSentence, HeldAndLeadingCopiesAreNotOwnFixes) {
    RecordingMetadata m = WithPoints(3);
    int firstValid = kNoValidPoint;
    // This sentence has a readable date and time of its own, but point 0 is later overwritten with
    // the position of point 1, and the copy must carry neither its old stamp nor that of point 1.
    ParseGpsSentence(m, 0, firstValid, true, NmeaSentence("GPRMC,233010,V,,,,,,,140324,,,N"));
    ParseGpsSentence(m, 1, firstValid, true, NmeaSentence("GPRMC,233011,A,3734.5678,N,12702.0000,E,1,45,140324,,,A"));
    ParseGpsSentence(m, 2, firstValid, true, NmeaSentence("GPRMC,233012,V,3734.5678,N,12702.0000,E,1,45,140324,,,N"));
    FillLeadingPoints(m, firstValid);
    const bool own[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        const GpsTrackPoint& p = m.gpsPoints[std::size_t(i)];
        EXPECT_TRUE(p.IsValid()) << i;  // the player still shows the held position
        EXPECT_EQ(p.IsOwnFix(), own[i]) << i;
        EXPECT_EQ(p.utcMillis.has_value(), own[i]) << i;
    }
}

}  // namespace
}  // namespace lkv
