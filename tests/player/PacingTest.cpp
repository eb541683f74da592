// SPDX-License-Identifier: GPL-3.0-or-later
// The engine sleeps while nothing is to be done: paused, its threads wait for
// a command instead of looking every millisecond.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <string>

#include "player/Wakeup.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

// Voluntary context switches of this process's engine threads, by thread id.
std::map<std::string, long> EngineThreadSwitches() {
    static const std::set<std::string> names = {"lkv-read", "lkv-video", "lkv-refresh", "lkv-events"};
    std::map<std::string, long> switches;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (!names.count(name)) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                switches[task.path().filename().string() + " " + name] = std::atol(line.c_str() + 24);
    }
    return switches;
}

// The ticker's next turn, taken on a thread of its own; false when it does not
// come within timeout (the wait is then ended by aborting it).
bool TurnWithin(engine::RefreshSchedule& schedule, std::chrono::milliseconds timeout) {
    std::atomic<int> abort{0};
    auto turn = std::async(std::launch::async, [&] { return schedule.WaitForTurn(abort); });
    if (turn.wait_for(timeout) == std::future_status::ready) return turn.get();
    abort = 1;
    schedule.Wake();
    turn.get();
    return false;
}

// A picture the decoder queues wakes the ticker only when no refresh is on
// its way: not one due at a time, but one queued while a refresh runs (which
// may have looked at the empty ring already) gets another turn at once.
TEST(RefreshScheduleTest, AQueuedPictureWakesOnlyWhenNoRefreshIsComing) {
    engine::RefreshSchedule schedule;
    ASSERT_TRUE(TurnWithin(schedule, 10s)) << "the first turn comes at once";

    schedule.Nudge();  // while the refresh runs
    schedule.Handled(engine::kNever);
    EXPECT_TRUE(TurnWithin(schedule, 10s)) << "a picture queued during a refresh is lost";

    const double due = engine::Now() + 0.3;
    schedule.Handled(due);
    schedule.Nudge();
    ASSERT_TRUE(TurnWithin(schedule, 10s));
    EXPECT_GE(engine::Now(), due) << "the nudge woke a ticker that had a time to keep";

    schedule.Handled(engine::kNever);
    schedule.Nudge();
    EXPECT_TRUE(TurnWithin(schedule, 10s)) << "an idle ticker is not woken";
}

class PacingTest : public EngineTest {};

TEST_F(PacingTest, PausedEngineThreadsSleep) {
    struct Case {
        const char* name;
        std::filesystem::path file;
    };
    // A long recording keeps the read thread waiting for room in its queues;
    // a short one is read to its end at once.
    const Case cases[] = {{"queues full", LongClip()}, {"read to the end", ShortClip()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_ = Open(c.file);
        ASSERT_NE(player_, nullptr);
        Resume(player_);
        ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown > 10; }, 30s));
        HoldPaused(player_);
        ASSERT_TRUE(WaitUntilSteady([&] { return GetPlayerStats(player_).picturesShown; }, 200ms, 10s));

        const auto before = EngineThreadSwitches();
        ASSERT_EQ(before.size(), 4u) << "read, decode, ticker and event loop threads";
        const std::int64_t shown = GetPlayerStats(player_).picturesShown;
        // Two seconds paused: 1 ms pacing wakes each thread some 2,000 times.
        EXPECT_TRUE(StaysTrueFor([&] { return GetPlayerStats(player_).picturesShown == shown; }, 2s));
        const auto after = EngineThreadSwitches();
        long woken = 0;
        for (const auto& [thread, count] : after) {
            const auto it = before.find(thread);
            if (it != before.end()) woken += count - it->second;
        }
        EXPECT_LT(woken, 400) << "voluntary context switches of the engine's threads over 2 s paused";
        ClosePlayer(player_);
        player_ = nullptr;
    }
}

}  // namespace
}  // namespace lkv::test
