// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "app/view/playback/PlaybackRules.h"
#include "tests/app/PlaybackFakes.h"

namespace lkv::playback {
namespace {

// One knot is 1.852 km/h and the result is rounded: 1.4 gives 2.59, shown as 3. 1.3 gives 2.41 but
// is shown as 0, so very low speeds count as standing. Zero knots shows dashes instead, meaning no
// speed.
TEST(PlaybackRules, KnotsBecomeShownKilometresPerHour) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double knots;
        const char* text;
    } cases[] = {
        {10.5, "    19"},
        {1.3, "    0"},
        {1.4, "    3"},
        {100, "    185"},
        {0, "    ---"},
        {-2, "    ---"},
        {std::nan(""), "    ---"},
        {inf, "    ---"},
        {-inf, "    ---"},
        // Beyond any road, but defined: the largest figure rather than an
        // undefined conversion.
        {1e300, "    2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeedText(ShownSpeedFromKnots(c.knots)), c.text) << c.knots;
}

// Unlike zero knots, a camera figure of 0 is a real reading and is shown as 0.
TEST(PlaybackRules, CameraFiguresAreShownUnconvertedAndNegativeMeansNone) {
    EXPECT_EQ(SpeedText(ShownSpeedFigure(42)), "    42");
    EXPECT_EQ(SpeedText(ShownSpeedFigure(0)), "    0");
    EXPECT_EQ(SpeedText(ShownSpeedFigure(-1)), "    ---");
    EXPECT_EQ(SpeedText(ShownSpeedFigure(-2)), "    ---");
}

// The read-out in mph: the GPS speed and the camera's km/h figure converted
// and rounded, the walking-pace rule on the shown number.
TEST(PlaybackRules, SpeedsAreShownInTheChosenUnit) {
    const struct {
        double knots;
        const char* kmh;
        const char* mph;
    } cases[] = {
        {10, "    19", "    12"},  // 18.52 km/h, 11.51 mph
        {2.0, "    4", "    0"},   // 3.70 km/h, 2.30 mph: below 3 shows 0
        {2.7, "    5", "    3"},   // 5.00 km/h, 3.11 mph
        {100, "    185", "    115"},
        {0, "    ---", "    ---"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpeedText(ShownSpeedFromKnots(c.knots, SpeedUnit::kKmh)), c.kmh) << c.knots;
        EXPECT_EQ(SpeedText(ShownSpeedFromKnots(c.knots, SpeedUnit::kMph)), c.mph) << c.knots;
    }
    EXPECT_EQ(SpeedText(ShownSpeedFigure(100, SpeedUnit::kMph)), "    62");
    EXPECT_EQ(SpeedText(ShownSpeedFigure(50, SpeedUnit::kMph)), "    31");
    EXPECT_EQ(SpeedText(ShownSpeedFigure(100, SpeedUnit::kKmh)), "    100");
    EXPECT_EQ(SpeedText(ShownSpeedFigure(-1, SpeedUnit::kMph)), "    ---");
}

TEST(PlaybackRules, RateTableAndItsTextInEveryLocale) {
    const char* texts[] = {"X 0.5", "X 0.6", "X 0.7", "X 0.8", "X 0.9", "X 1.0",
                           "X 1.2", "X 1.4", "X 1.6", "X 1.8", "X 2.0"};
    const double rates[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0};
    // A locale that writes a decimal comma must not change the text.
    const bool comma = std::setlocale(LC_ALL, "ru_RU.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8");
    // The tables have eleven entries, so kRateMax must not exceed 10. Steps are 0.1 up to position
    // 5 and 0.2 after it: position 7 is 1.4. Without a comma locale installed, the loop still
    // checks the current one.
    for (int p = 0; p <= kRateMax; ++p) {
        EXPECT_DOUBLE_EQ(RateForPosition(p), rates[p]) << p;
        EXPECT_EQ(RateText(RateForPosition(p)), texts[p]) << p << (comma ? " (comma locale)" : "");
    }
    // The locale belongs to the whole process and would otherwise leak into later tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_DOUBLE_EQ(RateForPosition(-3), 0.5);
    EXPECT_DOUBLE_EQ(RateForPosition(99), 2.0);
}

// Seconds go in, milliseconds come out. The period is ten seconds short of the timeout, 30 giving
// 20,000; a timeout of 10 gives half, and the floor is one second. The largest int is capped at a
// day less ten seconds, and zero or less means no timer.
TEST(PlaybackRules, KeepAlivePeriodNeverBusyLoops) {
    const struct {
        int timeout;
        std::optional<int> period;
    } cases[] = {
        {0, std::nullopt}, {-1, std::nullopt},
        {30, 20'000},      {600, 590'000},
        {10, 5'000},       {1, 1'000},
        {2, 1'000},        {std::numeric_limits<int>::max(), 24 * 3600 * 1000 - 10'000},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepAlivePeriodMs(c.timeout), c.period) << c.timeout;
}

TEST(PlaybackRules, SliderPositionsUseTheWholeRange) {
    EXPECT_EQ(SliderPositionFor(0.5, 300), 150);
    // 299.7 is cut to 299, not rounded up, so the last position is not reached early.
    EXPECT_EQ(SliderPositionFor(0.999, 300), 299);
    EXPECT_EQ(SliderPositionFor(1.5, 300), 300);
    EXPECT_EQ(SliderPositionFor(-0.5, 300), 0);
    EXPECT_EQ(SliderPositionFor(std::nan(""), 300), 0);
    // A long recording has more frames than 16 bits hold.
    EXPECT_EQ(SliderPositionFor(0.9, 200'000), 180'000);
    // Graph clicks count in ten-thousandths of the width: 5,000 of 10,000 over 300 frames is 150.
    EXPECT_EQ(GraphSeekPosition(5'000, 300), 150);
    EXPECT_EQ(GraphSeekPosition(9'000, 200'000), 180'000);
    EXPECT_EQ(GraphSeekPosition(20'000, 300), 300);
    EXPECT_EQ(GraphSeekPosition(-5, 300), 0);
}

// The third argument is the target returned by the call before, so a repeated percentage lands on
// its sample.
TEST(PlaybackRules, ReadoutMovesHalfWayToTheNewSample) {
    // 200 samples: 1 % is two samples.
    auto r = ReadoutAt(200, 10, 0);
    EXPECT_EQ(r.index, 10u);  // half-way from 0 to 20
    EXPECT_DOUBLE_EQ(r.target, 20);
    r = ReadoutAt(200, 10, 20);
    EXPECT_EQ(r.index, 20u);  // unchanged target: the sample itself
    // 100 % would be sample 200, one past the last, 199.
    r = ReadoutAt(200, 100, 198);
    EXPECT_FALSE(r.index);  // at the very end there is no sample
    EXPECT_DOUBLE_EQ(r.target, 0);
    EXPECT_FALSE(ReadoutAt(0, 50, 0).index);
}

}  // namespace
}  // namespace lkv::playback
