// SPDX-License-Identifier: GPL-3.0-or-later
// The end-of-recording advance: into the recording that follows on in the
// trip when the list shows it, else the next row; the end looked for often
// near the end; the last picture left up until the next recording's.
#include <gtest/gtest.h>

#include <vector>

#include "app/view/moments/TripFollowing.h"
#include "tests/app/PlaybackFakes.h"

namespace lkv::test {
namespace {

// A trip of one drive: two minute-long Normal recordings that follow on, an
// Event copy inside the first, then an Event copy after the last Normal one.
const std::vector<MomentRecording> kTrip = {
    {"N1", "/card/Normal/N1", 0, 60, false},
    {"E1", "/card/Event/E1", 20, 30, true},
    {"N2", "/card/Normal/N2", 60, 60, false},
    {"E2", "/card/Event/E2", 121, 30, true},
};

struct FakeTrip : TripSuccession {
    std::vector<MomentRecording> trip = kTrip;
    std::optional<std::string> FollowingRecording(const std::string& name) override {
        for (std::size_t i = 0; i < trip.size(); ++i)
            if (trip[i].name == name) return FollowingInTrip(trip, i);
        return std::nullopt;
    }
};

struct AdvanceRig : PlaybackRig {
    FakeTrip trip;
    explicit AdvanceRig(std::vector<std::string> rows) : PlaybackRig(0) {
        for (const std::string& row : rows) {
            playlist.rows.push_back(row);
            recordings.byName[row] = FakeRecording{};
        }
        controller.SetTripSuccession(&trip);
    }
    // The two ticks of an end: the sliders to the end, then the advance.
    void PlayToEnd() {
        TickAtEnd();
        TickAtEnd();
    }
};

TEST(EndAdvanceTest, PlaysOnIntoTheTripsNextRecording) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int playing;
        int expected;  // -1: playback stops
    };
    const Case cases[] = {
        {"folders first: Event copies, then the Normal chain", {"E1", "E2", "N1", "N2"}, 2, 3},
        {"an Event copy between two Normal rows is passed over", {"N1", "E1", "N2"}, 0, 2},
        {"the trip's order wins over a list sorted backwards", {"N2", "E1", "N1"}, 2, 0},
        {"an Event copy inside a Normal one goes on past that one", {"E1", "N1", "N2"}, 0, 2},
        {"where the Normal chain ends: the next row, not the Event copy", {"N1", "N2", "X", "E2"}, 1, 2},
        {"the last row where the Normal chain ends: stop", {"E2", "N1", "N2"}, 2, -1},
        {"the next recording filtered out: the next row", {"N1", "E1", "X"}, 0, 1},
        {"the last of the trip: the next row", {"E2", "N1", "N2", "X"}, 0, 1},
        {"the last of the trip in the last row: stop", {"N1", "E2"}, 1, -1},
        {"outside any trip: the next row", {"X", "N1"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdvanceRig rig(c.rows);
        ASSERT_TRUE(rig.controller.PlayRow(c.playing));
        rig.PlayToEnd();
        EXPECT_EQ(rig.now.currentIndex, c.expected);
        EXPECT_EQ(rig.controller.HasPlayer(), c.expected >= 0);
        if (c.expected >= 0) {
            EXPECT_EQ(rig.controller.CurrentPath(), c.rows[std::size_t(c.expected)]);
        }
    }
}

TEST(EndAdvanceTest, TheTripsNextThatDoesNotOpenStopsWithoutGoingOnElsewhere) {
    AdvanceRig rig({"N1", "E1", "N2"});
    rig.recordings.byName["N2"].frameCount = 0;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.PlayToEnd();
    EXPECT_FALSE(rig.controller.HasPlayer());
    EXPECT_EQ(rig.now.currentIndex, -1);
}

TEST(EndAdvanceTest, TheEndIsLookedForOftenInTheLastSecond) {
    PlaybackRig rig;
    rig.engine.duration = 60;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    EXPECT_EQ(rig.timers.tickPeriod, PlaybackController::kTickPeriodMs);
    rig.TickAt(0.9, 54);  // 6 s left
    EXPECT_EQ(rig.timers.tickPeriod, PlaybackController::kTickPeriodMs);
    rig.TickAt(0.99, 59);  // 0.6 s left
    EXPECT_EQ(rig.timers.tickPeriod, PlaybackController::kEndWatchPeriodMs);
    // The end is seen on the short ticks and the next row follows on the next one.
    rig.TickAtEnd();
    EXPECT_EQ(rig.now.currentIndex, 0);
    rig.TickAtEnd();
    EXPECT_EQ(rig.now.currentIndex, 1);
    EXPECT_EQ(rig.timers.tickPeriod, PlaybackController::kTickPeriodMs);
}

TEST(EndAdvanceTest, ASeekAwayFromTheEndOrAPauseKeepsTheTicksPace) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.TickAt(0.995, 59);
    ASSERT_EQ(rig.timers.tickPeriod, PlaybackController::kEndWatchPeriodMs);
    rig.controller.OnSlider(PlaybackSlider::kPosition, msg::SB_ENDSCROLL, 30);
    // A seek settles over the tick's own periods.
    EXPECT_EQ(rig.timers.tickPeriod, PlaybackController::kTickPeriodMs);

    PlaybackRig paused;
    ASSERT_TRUE(paused.controller.PlayRow(0));
    paused.controller.Step();
    paused.TickAt(0.995, 59);
    EXPECT_EQ(paused.timers.tickPeriod, PlaybackController::kTickPeriodMs);
}

TEST(EndAdvanceTest, TheLastPictureStaysUpUntilTheNextRecordingsFirst) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    const int blanks = rig.engine.blanks;
    rig.TickAtEnd();
    rig.TickAtEnd();
    ASSERT_EQ(rig.now.currentIndex, 1);
    EXPECT_EQ(rig.engine.blanks, blanks);

    // A stop leaves black.
    rig.controller.Stop();
    EXPECT_GT(rig.engine.blanks, blanks);
}

TEST(EndAdvanceTest, ANextRecordingThatDoesNotOpenLeavesBlack) {
    struct Case {
        const char* what;
        std::function<void(PlaybackRig&)> spoil;
    };
    const Case cases[] = {
        {"no frames", [](PlaybackRig& r) { r.Recording(1).frameCount = 0; }},
        {"unreadable", [](PlaybackRig& r) { r.Recording(1).access = FileAccess::kUnreadable; }},
        {"the engine refuses it", [](PlaybackRig& r) { r.engine.openFails = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaybackRig rig(2);
        ASSERT_TRUE(rig.controller.PlayRow(0));
        c.spoil(rig);
        const int blanks = rig.engine.blanks;
        rig.TickAtEnd();
        rig.TickAtEnd();
        EXPECT_FALSE(rig.controller.HasPlayer());
        EXPECT_GT(rig.engine.blanks, blanks);
    }
}

}  // namespace
}  // namespace lkv::test
