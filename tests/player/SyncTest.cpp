// SPDX-License-Identifier: GPL-3.0-or-later
// Sound and picture stay together over a minute of playback. The reference is
// the stream time of the samples handed to the output, less the output
// latency the engine plays against (two device buffers), not wall time; only
// within one device buffer is it carried forward by the time since the hand-over.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "tests/support/EngineFixture.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

class SyncTest : public EngineTest {};

TEST_F(SyncTest, SoundAndPictureStayWithin45MsOverAMinute) {
    const auto file = LongClip();
    ASSERT_FALSE(file.empty());
    std::atomic<VideoState*> player{nullptr};
    std::mutex lock;
    std::vector<double> offsets;
    Screen().SetObserver([&](const PresentRecord& record, const QImage&) {
        VideoState* vs = player;
        if (!vs || !record.newPicture) return;
        const PlayerStats stats = GetPlayerStats(vs);
        if (stats.samplesConsumed == 0) return;
        const double sinceHandOver = std::clamp(stats.secondsSinceConsumed, 0.0, stats.outputBufferSeconds);
        const double heard = stats.consumedPosition - 2 * stats.outputBufferSeconds + sinceHandOver;
        std::lock_guard guard(lock);
        offsets.push_back(stats.displayedPts - heard);
    });
    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    player = player_;
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return GetPositionSeconds(player_) == -1; }, 75s));
    player = nullptr;
    Screen().SetObserver({});

    std::lock_guard guard(lock);
    ASSERT_GT(offsets.size(), 1700u);  // of 1800 pictures
    const auto [low, high] = std::minmax_element(offsets.begin() + 15, offsets.end());
    std::printf("picture minus sound: %.1f .. %.1f ms over %zu pictures\n", *low * 1000, *high * 1000, offsets.size());
    EXPECT_GT(*low, -0.045);
    EXPECT_LT(*high, 0.045);
    EXPECT_EQ(GetPlayerStats(player_).lateDrops + GetPlayerStats(player_).earlyDrops, 0);
}

}  // namespace
}  // namespace lkv::test
