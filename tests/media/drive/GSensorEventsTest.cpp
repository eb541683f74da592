// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/drive/GSensorEvents.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>
#include <vector>

namespace lkv {
namespace {

// A resting trace (z about 1 g) of count samples with bumps put in.
std::vector<GSensorSample> Resting(std::size_t count) { return std::vector<GSensorSample>(count, {0.02f, -0.01f, 1.0f}); }

TEST(GSensorEvents, OneEventPerStretchAtItsPeakWithItsSignAndAxis) {
    auto s = Resting(100);  // 10 s, 10 samples a second
    s[36] = {-0.5f, 0, 1};  // braking: a stretch of three samples peaking at -0.92
    s[37] = {-0.92f, 0.1f, 1};
    s[38] = {-0.4f, 0, 1};
    s[70] = {0, 0.45f, 1};  // a swerve right
    const auto events = FindGSensorEvents(s, 10.0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NEAR(events[0].seconds, 3.7, 1e-9);
    EXPECT_EQ(events[0].axis, SensorAxis::X);
    EXPECT_FLOAT_EQ(events[0].peakG, -0.92f);
    EXPECT_NEAR(events[1].seconds, 7.0, 1e-9);
    EXPECT_EQ(events[1].axis, SensorAxis::Y);
}

TEST(GSensorEvents, ZCountsFromItsOwnRestNotFromZero) {
    auto s = Resting(50);
    s[20] = {0, 0, 1.25f};  // 0.25 g over rest: below the threshold though far from 0
    s[30] = {0, 0, 0.6f};   // a pothole: 0.4 g under rest
    const auto events = FindGSensorEvents(s, 5.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].axis, SensorAxis::Z);
    EXPECT_NEAR(events[0].peakG, -0.4, 1e-6);
    EXPECT_NEAR(events[0].seconds, 3.0, 1e-9);
}

TEST(GSensorEvents, AJoltThatRingsAroundTheThresholdIsOneEvent) {
    auto s = Resting(100);
    for (int i : {40, 42, 44, 46}) s[i] = {0.35f, 0, 1};  // dips under the threshold in between
    s[44].x = -0.6f;
    s[60] = {0.31f, 0, 1};  // more than a second after the last departure: its own event
    const auto events = FindGSensorEvents(s, 10.0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].peakG, -0.6f);
    EXPECT_NEAR(events[0].seconds, 4.4, 1e-9);
    EXPECT_NEAR(events[1].seconds, 6.0, 1e-9);
}

TEST(GSensorEvents, TheThresholdIsASetting) {
    auto s = Resting(20);
    s[5] = {0.25f, 0, 1};
    EXPECT_TRUE(FindGSensorEvents(s, 2.0).empty());
    EXPECT_EQ(FindGSensorEvents(s, 2.0, 0.2).size(), 1u);
    EXPECT_TRUE(FindGSensorEvents(s, 2.0, 0.0).empty());
    EXPECT_TRUE(FindGSensorEvents(s, 0.0, 0.2).empty());
}

TEST(GSensorEvents, ValuesThatAreNotNumbersAreNoEvents) {
    auto s = Resting(20);
    s[3] = {std::numeric_limits<float>::quiet_NaN(), 0, 1};
    s[4] = {std::numeric_limits<float>::infinity(), 0, 1};
    EXPECT_TRUE(FindGSensorEvents(s, 2.0).empty());
    EXPECT_FLOAT_EQ(float(RestingZ(s)), 1.0f);
}

}  // namespace
}  // namespace lkv
