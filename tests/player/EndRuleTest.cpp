// SPDX-License-Identifier: GPL-3.0-or-later
// The near-end test of the end rule: within one second of the length.

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/avutil.h>
}

#include "player/EndRule.h"

namespace lkv::engine {
namespace {

TEST(EndRule, NearEndIsTheLastSecondOfTheLength) {
    struct Case {
        std::int64_t duration;  // µs
        double position;        // s
        bool nearEnd;
    };
    const Case cases[] = {
        {10000000, 0.0, false},      {10000000, 8.95, false},  {10000000, 9.0, false},
        {10000000, 9.05, true},      {10000000, 9.5, true},    {10000000, 9.95, true},
        {10000000, 10.0, true},      {10000000, 12.0, true},   {2400000, 1.3, false},
        {2400000, 1.45, true},       {500000, 0.0, true},      // shorter than a second
        {AV_NOPTS_VALUE, 0.0, true}, {0, 5.0, true},           {-1, 0.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearEnd(c.duration, c.position), c.nearEnd) << c.duration << " µs at " << c.position << " s";
}

}  // namespace
}  // namespace lkv::engine
