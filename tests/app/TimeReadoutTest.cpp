// SPDX-License-Identifier: GPL-3.0-or-later
// The time read-out beside the position slider and the slider's hover text:
// the texts themselves, and the controller keeping them in step with the
// picture, a seek, the end and a stop.
#include <gtest/gtest.h>

#include <limits>

#include "app/view/playback/TimeReadout.h"
#include "tests/app/PlaybackFakes.h"

namespace lkv::test {
namespace {

using namespace playback;

TEST(TimeReadout, ClockAndPositionTexts) {
    const struct {
        double seconds;
        const char* clock;
    } clocks[] = {
        {0, "0:00"},         {59.99, "0:59"},     {83, "1:23"},
        {600, "10:00"},      {3599.5, "59:59"},   {3600, "1:00:00"},
        {-4, "0:00"},        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"}, {1e9, "100:00:00"},
    };
    for (const auto& c : clocks) EXPECT_EQ(ClockText(c.seconds), c.clock) << c.seconds;

    EXPECT_EQ(PositionText(83, 600), "1:23 / 10:00");
    // The length rounds; the position never passes it.
    EXPECT_EQ(PositionText(59.6, 59.97), "0:59 / 1:00");
    EXPECT_EQ(PositionText(75, 59.97), "1:00 / 1:00");
    // A length not known yet.
    EXPECT_EQ(PositionText(3, 0), "0:03 / 0:00");
}

TEST(TimeReadout, WallClockCountsOnFromTheNamedStart) {
    const WallTime start{2026, 8, 12, 8, 30, 50};
    const struct {
        WallTime start;
        double seconds;
        std::optional<WallTime> expected;
    } cases[] = {
        {start, 0, start},
        {start, 36.9, WallTime{2026, 8, 12, 8, 31, 26}},
        // Across midnight, the month's end and the year's end.
        {{2026, 12, 31, 23, 59, 30}, 45, WallTime{2027, 1, 1, 0, 0, 15}},
        {{2028, 2, 28, 23, 59, 59}, 1, WallTime{2028, 2, 29, 0, 0, 0}},
        // A name's impossible date or time gives no clock.
        {{2026, 2, 30, 8, 0, 0}, 1, std::nullopt},
        {{2026, 13, 1, 8, 0, 0}, 1, std::nullopt},
        {{2026, 8, 12, 24, 0, 0}, 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WallTimeAt(c.start, c.seconds), c.expected) << c.seconds;
    EXPECT_EQ(WallTimeAt(std::nullopt, 10), std::nullopt);

    EXPECT_EQ(ReadoutText(36.9, 120, start), "0:36 / 2:00   08:31:26");
    EXPECT_EQ(ReadoutText(36.9, 120, std::nullopt), "0:36 / 2:00");
    EXPECT_EQ(HoverText(36.9, start), "0:36   2026-08-12 08:31:26");
}

struct ReadoutRig : PlaybackRig {
    ReadoutRig() {
        engine.duration = 120;
        Recording(0).start = WallTime{2026, 8, 12, 8, 30, 0};
        EXPECT_TRUE(controller.PlayRow(0));
    }
};

TEST(TimeReadout, FollowsTheTickASeekAndTheEnd) {
    ReadoutRig rig;
    EXPECT_EQ(rig.displays.timeText, "0:00 / 2:00   08:30:00");
    rig.TickAt(0.25, 30);
    EXPECT_EQ(rig.displays.timeText, "0:30 / 2:00   08:30:30");
    // A released slider shows where the picture goes at once.
    rig.controller.OnSlider(PlaybackSlider::kPosition, msg::SB_ENDSCROLL, 225);
    EXPECT_EQ(rig.displays.timeText, "1:30 / 2:00   08:31:30");
    rig.controller.OnTick();  // settling: the read-out stays
    EXPECT_EQ(rig.displays.timeText, "1:30 / 2:00   08:31:30");
    rig.TickAtEnd();
    EXPECT_EQ(rig.displays.timeText, "2:00 / 2:00   08:32:00");
    rig.controller.Stop();
    EXPECT_EQ(rig.displays.timeText, kClosedReadout);
}

TEST(TimeReadout, HoverTextUnderThePointer) {
    PlaybackRig closed;
    EXPECT_EQ(closed.controller.HoverTextAt(10), std::nullopt);

    ReadoutRig rig;
    EXPECT_EQ(rig.controller.HoverTextAt(150), "1:00   2026-08-12 08:31:00");
    // Beyond either end of the slider: its ends.
    EXPECT_EQ(rig.controller.HoverTextAt(-20), "0:00   2026-08-12 08:30:00");
    EXPECT_EQ(rig.controller.HoverTextAt(900), "2:00   2026-08-12 08:32:00");
    rig.engine.duration = 0;
    EXPECT_EQ(rig.controller.HoverTextAt(150), std::nullopt);
}

TEST(TimeReadout, TheNeedleFollowsTheShownSpeed) {
    PlaybackRig rig;
    rig.Recording(0).speed = {42, -1};
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.TickAt(0.1, 0);
    EXPECT_EQ(rig.displays.needle, 42);
    rig.TickAt(0.2, 1);
    EXPECT_EQ(rig.displays.needle, kNoSpeed);
}

}  // namespace
}  // namespace lkv::test
