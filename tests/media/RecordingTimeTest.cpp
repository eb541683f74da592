// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/RecordingTime.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

// Checks calendar arithmetic in both directions, from date fields to seconds and from seconds back
// to ISO text.
TEST(RecordingTime, WallClockArithmetic) {
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2) << "2000 is a leap year";
    EXPECT_EQ(DaysFromCivil(2100, 3, 1) - DaysFromCivil(2100, 2, 28), 1) << "2100 is not";
    const auto start = WallClockSeconds({2016, 5, 25, 13, 30, 0});
    ASSERT_TRUE(start);
    // 25 May 2016 is day 16946, so 16946 * 86400 + 48600 gives this number, with no time zone
    // shift.
    EXPECT_EQ(*start, 1464183000);
    EXPECT_EQ(IsoWallClock(*start), "2016-05-25T13:30:00");
    // Thirty seconds reach midnight and fifteen remain; the leap year makes the new day the 29th.
    EXPECT_EQ(IsoWallClock(*WallClockSeconds({2024, 2, 28, 23, 59, 30}) + 45), "2024-02-29T00:00:15");
    EXPECT_EQ(IsoWallClock(*WallClockSeconds({2099, 12, 31, 23, 59, 59}) + 1), "2100-01-01T00:00:00");
    EXPECT_EQ(WallClockSeconds({2016, 0, 25, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(WallClockSeconds({2016, 5, 0, 0, 0, 0}), std::nullopt);
}

}  // namespace
}  // namespace lkv
