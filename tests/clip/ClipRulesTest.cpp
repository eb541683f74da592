// SPDX-License-Identifier: GPL-3.0-or-later
// The clip's pure rules: which stretch of which recording, the name, and
// sentences that read back as the fixes they came from.

#include "tools/clip/ClipPlan.h"
#include "tools/clip/ClipSave.h"
#include "tools/clip/ClipSideData.h"

#include "media/RecordingMetadata.h"
#include "media/RecordingTime.h"

#include "tests/support/CameraFile.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

using namespace lkv::test;

// A requested stretch on the common time line and the segments it should give. A segment holds the
// index of its source and times counted from that source's own start, not from the time line's.
struct PlanCase {
    const char* name;
    double from, to;
    std::vector<ClipSegment> expected;
};

TEST(ClipPlan, StretchesAcrossRecordingsEachMomentOnce) {
    // Two 60 s recordings back to back, an Event copy inside the first, a
    // third after a 1 s gap.
    const std::vector<ClipSource> sources = {
        {"a", 0, 60}, {"event", 20, 30}, {"b", 60, 60}, {"c", 121, 60}};
    // Across the join, 70 on the time line is 70 - 60 = 10 s into "b", whose index is 2 because
    // the event copy holds index 1. Over the gap, "b" gives 55 to 60 and "c", starting at 121,
    // gives 0 to 4; the second between them appears in no segment. An end past the last recording
    // is cut to its length, so 170 to 200 becomes 49 to 60.
    const PlanCase cases[] = {
        {"inside one", 10, 20, {{0, 10, 20}}},
        {"across a join", 50, 70, {{0, 50, 60}, {2, 0, 10}}},
        {"the event copy adds nothing", 15, 45, {{0, 15, 45}}},
        {"over the gap", 115, 125, {{2, 55, 60}, {3, 0, 4}}},
        {"past the end", 170, 200, {{3, 49, 60}}},
        {"nothing recorded", 200, 210, {}},
        {"backwards", 20, 10, {}},
    };
    for (const PlanCase& c : cases) {
        const auto got = PlanClip(sources, c.from, c.to);
        // Fatal, because the loop below indexes both lists by the size of one.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].source, c.expected[i].source) << c.name;
            EXPECT_DOUBLE_EQ(got[i].fromSeconds, c.expected[i].fromSeconds) << c.name;
            EXPECT_DOUBLE_EQ(got[i].toSeconds, c.expected[i].toSeconds) << c.name;
        }
    }
}

TEST(ClipName, FollowsTheCamerasPatternFromTheClipsStart) {
    const auto at = *WallClockSeconds({2026, 8, 12, 8, 30, 5});
    // The time in the name moves from the recording's 08:30:00 to the clip's 08:30:05, and the
    // letters after it stay.
    EXPECT_EQ(SuggestedClipName("R260812_083000fn.mp4", at), "R260812_083005fn.mp4");
    // A minute on from 08:30:05 gives 083105, whatever seconds the recording's own name had.
    EXPECT_EQ(SuggestedClipName("R260812_083050fe.mp4", at + 60), "R260812_083105fe.mp4");
    // A name without the camera's pattern offers nothing to follow, so the clip gets a prefix and
    // the full date.
    EXPECT_EQ(SuggestedClipName("holiday.mp4", at), "clip_20260812_083005.mp4");
}

// A valid RMC fix with its position split into whole degrees and millionths of a degree. The fill
// state tells a decoded fix from one copied into a second that had none.
GpsTrackPoint Point(char ns, std::int32_t latDeg, std::int32_t latMicro, char ew, std::int32_t lonDeg,
                    std::int32_t lonMicro, double knots, std::uint8_t fill = kFillDecoded) {
    GpsTrackPoint p;
    p.status = 'A';
    p.isRmc = 1;
    p.fillState = fill;
    p.northSouth = ns;
    p.eastWest = ew;
    p.latDegrees = latDeg;
    p.latMicro = latMicro;
    p.lonDegrees = lonDeg;
    p.lonMicro = lonMicro;
    p.speedKnots = knots;
    return p;
}

TEST(ClipSideData, SentencesAndBoxesReadBackAsTheSameSideData) {
    RecordingMetadata side;
    // As an integer, -0 is plain 0, so within a degree of the equator or the zero meridian the
    // hemisphere letter alone carries the sign. The last point has 5 millionths, which reads back
    // right only if the leading zeros are kept.
    side.gpsPoints = {
        Point('N', 35, 690731, 'E', 139, 700696, 0, kFillCopied),  // before the first fix
        Point('N', 35, 690731, 'E', 139, 700696, 22.9),
        Point('S', -0, 435200, 'W', -0, 999999, 1.25),  // less than a degree south and west
        Point('S', -0, 435200, 'W', -0, 999999, 0, kFillCopied),  // a tunnel
        Point('S', -33, 5, 'W', -70, 0, 123.456),
    };
    side.gpsPoints[1].utcMillis = 1'786'496'400'250;  // 2026-08-12T01:00:00.250Z
    // The counts are fields of their own beside the vectors and are set to match them by hand.
    side.gpsCount = 5;
    side.gsensorSamples = {{0.1f, -0.2f, 1.0f}, {-0.92f, 0.0f, 0.98f}};
    side.gsensorCount = 2;
    // -1 stands for a second without a speed figure, and has to come back as such.
    side.speedValues = {-1, 42, 43, -1, 7};
    side.speedCount = 5;

    // A file type box followed by the side data is enough for the reader; no picture or sound is
    // needed.
    std::vector<std::byte> file = FtypBox();
    const auto boxes = SideDataBoxes(side);
    file.insert(file.end(), boxes.begin(), boxes.end());
    RecordingMetadata read;
    ASSERT_TRUE(ReadRecordingMetadata(read, MemorySource(file)));
    // Fatal, since the loop reads five points.
    ASSERT_EQ(read.gpsCount, 5);
    for (std::size_t i = 0; i < 5; ++i) {
        const GpsTrackPoint& a = side.gpsPoints[i];
        const GpsTrackPoint& b = read.gpsPoints[i];
        EXPECT_EQ(std::tie(a.status, a.isRmc, a.fillState, a.northSouth, a.eastWest, a.latDegrees, a.latMicro,
                           a.lonDegrees, a.lonMicro),
                  std::tie(b.status, b.isRmc, b.fillState, b.northSouth, b.eastWest, b.latDegrees, b.latMicro,
                           b.lonDegrees, b.lonMicro))
            << "point " << i << ": " << RmcSentenceOf(a);
        // Equal to within a few units in the last place, so the written speed must keep the digits
        // of 123.456 as well as those of 1.25.
        EXPECT_DOUBLE_EQ(a.speedKnots, b.speedKnots) << i;
        // Only this point was given a time. Its quarter second checks that fractions survive.
        if (i == 1) {
            EXPECT_EQ(b.utcMillis, a.utcMillis) << RmcSentenceOf(a);
        }
    }
    ASSERT_EQ(read.gsensorCount, 2);
    EXPECT_FLOAT_EQ(read.gsensorSamples[1].x, -0.92f);
    EXPECT_EQ(read.speedValues, side.speedValues);
}

TEST(ClipSideData, EachSecondKeepsItsPlaceAcrossPiecesWithAndWithoutData) {
    RecordingMetadata first;  // 10 s: fixes and speeds
    // Second i has latitude millionths 1000 * i and speed i, so an entry in the cut clip shows
    // which second it was taken from.
    for (int i = 0; i < 10; ++i) first.gpsPoints.push_back(Point('N', 35, 1000 * i, 'E', 139, 0, i));
    first.gpsCount = 10;
    first.speedValues = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    first.speedCount = 10;
    // 100 samples over 10 s are 10 a second. The second recording has 50 over the same length, 5 a
    // second, so the two pieces need different rates.
    first.gsensorSamples.resize(100, {0, 0, 1});
    first.gsensorCount = 100;
    RecordingMetadata second;  // 10 s: only the G-sensor
    second.gsensorSamples.resize(50, {0.5f, 0, 1});
    second.gsensorCount = 50;

    // Each piece names its side data, the recording's length, and the stretch taken from it in
    // that recording's own seconds.
    const ClipPiece pieces[] = {{&first, 10, 6.5, 10}, {&second, 10, 0, 4}};
    const RecordingMetadata clip = CutSideData(pieces);
    ASSERT_EQ(clip.gpsCount, 8);  // seconds 6..9, then 4 empty seconds
    EXPECT_EQ(clip.gpsPoints[0].latMicro, 6000);
    // The piece without fixes still fills its seconds with empty points; left out, the fixes of a
    // later piece would move to earlier seconds.
    EXPECT_EQ(clip.gpsPoints[4].status, 0);
    EXPECT_EQ(clip.speedValues, (std::vector<std::int32_t>{6, 7, 8, 9, -1, -1, -1, -1}));
    // 3.5 s at 10 a second, then 4 s at 5 a second. The samples are cut at 6.5 itself, while the
    // points and speeds keep the whole of second 6.
    ASSERT_EQ(clip.gsensorCount, 35 + 20);
    // Sample 34 is the last of the first piece and 35 the first of the second, so the join is
    // neither short nor doubled.
    EXPECT_FLOAT_EQ(clip.gsensorSamples[34].x, 0);
    EXPECT_FLOAT_EQ(clip.gsensorSamples[35].x, 0.5f);
}

}  // namespace
}  // namespace lkv
