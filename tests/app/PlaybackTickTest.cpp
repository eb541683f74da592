// SPDX-License-Identifier: GPL-3.0-or-later
// The 500 ms tick: its order, the settling after a seek or a step, the GPS
// second, the speed rules, the graph and the end of a recording.
#include <gtest/gtest.h>

#include "tests/app/PlaybackFakes.h"

namespace lkv::test {
namespace {

std::vector<std::string> Lines(FakeDisplays& d) {
    std::vector<std::string> lines;
    lines.swap(d.log);
    return lines;
}

struct PlayingRig : PlaybackRig {
    PlayingRig() {
        Recording(0).gps = {Fix(10.5), Fix(1.3), Fix(1.4), Fix(100), Fix(0), Fix(20, false)};
        Recording(0).gsensor.resize(200, GSensorSample{0.1f, 0.2f, 0.3f});
        Recording(0).gsensor[20] = {1, 2, 3};
        EXPECT_TRUE(controller.PlayRow(0));
        displays.log.clear();
    }
};

TEST(PlaybackTick, OneTickInItsOrder) {
    PlayingRig rig;
    rig.TickAt(0.1, 0);
    // Slider, map (both hosts ready at open: path, then position), speed,
    // then the graph's cursor and read-outs.
    const std::vector<std::string> expected{
        "position 30", "path 0",       "path 1",       "moveto 0",  "notice 0 off",
        "moveto 1",    "notice 1 off", "speed     19", "cursor 10", "readouts",
    };
    EXPECT_EQ(Lines(rig.displays), expected);
    EXPECT_EQ(rig.displays.readouts, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));  // sample 10, half-way
    rig.TickAt(0.1, 0);
    // Same second: no map or speed work, the graph still follows.
    EXPECT_EQ(Lines(rig.displays), (std::vector<std::string>{"position 30", "cursor 10", "readouts"}));
    EXPECT_EQ(rig.displays.readouts, (std::array<float, 3>{1, 2, 3}));  // sample 20 itself
}

TEST(PlaybackTick, SpeedOfEachSecondFromTheKnots) {
    PlayingRig rig;
    // An invalid fix still tells its speed.
    const char* shown[] = {"    19", "    0", "    3", "    185", "    ---", "    37"};
    for (int s = 0; s < 6; ++s) {
        rig.TickAt(s / 10.0, s);
        EXPECT_EQ(rig.displays.speedText, shown[s]) << s;
    }
    // An invalid fix shows the notice on both maps.
    EXPECT_EQ(rig.displays.notice[0], true);
    EXPECT_EQ(rig.displays.notice[1], true);
}

TEST(PlaybackTick, CameraFiguresWinOverTheKnotsWhereTheyExist) {
    PlaybackRig rig;
    rig.Recording(0).gps = {Fix(10.5), Fix(10.5), Fix(10.5)};
    rig.Recording(0).speed = {42, -1, -2};
    ASSERT_TRUE(rig.controller.PlayRow(0));
    const char* shown[] = {"    42", "    19", "    19"};
    for (int s = 0; s < 3; ++s) {
        rig.TickAt(s / 10.0, s);
        EXPECT_EQ(rig.displays.speedText, shown[s]) << s;
    }
}

TEST(PlaybackTick, WithoutGpsTheFiguresOrNothingOnEveryTick) {
    PlaybackRig rig;
    rig.Recording(0).speed = {44, -1};
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.displays.log.clear();
    rig.TickAt(0.0, 0);
    EXPECT_EQ(Lines(rig.displays),
              (std::vector<std::string>{"position 0", "notice 0 on", "notice 1 on", "speed     44"}));
    rig.TickAt(0.1, 1);
    EXPECT_EQ(rig.displays.speedText, "    ---");
    rig.TickAt(0.2, 2);  // past the figures
    EXPECT_EQ(rig.displays.speedText, "    ---");
}

// Past the last fix the tick leaves the map and the read-out as they are:
// the last fix stays shown, no fix past the track is read.
TEST(PlaybackTick, AGpsTrackShorterThanTheVideoKeepsItsLastFixShown) {
    struct Case {
        std::int64_t second;
        std::vector<std::string> lines;
    };
    constexpr std::int64_t kLength = 2;
    const Case cases[] = {
        {kLength - 1, {"position 30", "moveto 0", "notice 0 off", "moveto 1", "notice 1 off", "speed     37"}},
        {kLength, {"position 30"}},
        {kLength + 3, {"position 30"}},
    };
    for (const Case& c : cases) {
        PlaybackRig rig;
        rig.Recording(0).gps = {Fix(10.5), Fix(20)};
        ASSERT_TRUE(rig.controller.PlayRow(0));
        rig.TickAt(0.0, 0);
        ASSERT_EQ(rig.displays.speedText, "    19");
        rig.displays.log.clear();
        rig.TickAt(0.1, c.second);
        EXPECT_EQ(Lines(rig.displays), c.lines) << "second " << c.second;
        EXPECT_EQ(rig.displays.speedText, c.second < kLength ? "    37" : "    19") << "second " << c.second;
        EXPECT_EQ(rig.displays.notice[0], false) << "second " << c.second;
        EXPECT_EQ(rig.displays.notice[1], false) << "second " << c.second;
    }
}

TEST(PlaybackTick, PositionQueriesRacingTheEndTouchNoFix) {
    PlayingRig rig;
    rig.TickAt(0.1, 0);
    rig.displays.log.clear();
    // The fraction is read just before the end, the second just after.
    rig.engine.afterFraction = [&] { rig.engine.seconds = -1; };
    rig.TickAt(0.99, 9);
    EXPECT_EQ(Lines(rig.displays), std::vector<std::string>{"position 297"});
    EXPECT_EQ(rig.controller.cursor().lastGpsSecond, 0);
}

TEST(PlaybackTick, FractionsOutsideTheRangeAreClampedOrIgnored) {
    PlayingRig rig;
    rig.TickAt(std::nan(""), 0);
    EXPECT_TRUE(rig.displays.log.empty());
    rig.TickAt(1.7, 2);
    EXPECT_EQ(rig.displays.position, 300);
}

TEST(PlaybackTick, GraphStartsFollowingAfterTheFirstPercent) {
    PlayingRig rig;
    rig.TickAt(0.005, 0);
    const std::vector<std::string> lines = Lines(rig.displays);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "cursor 0"), 0);
    rig.TickAt(1.0, 5);  // at the very end no sample: zeroed read-outs
    EXPECT_EQ(rig.displays.cursor, 100);
    EXPECT_EQ(rig.displays.readouts, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(rig.controller.cursor().lastSampleIndex, 0);
}

TEST(PlaybackTick, PausedTicksDoNothingUntilASeekOrStepLetsThemFollow) {
    PlayingRig rig;
    rig.controller.Pause();
    rig.TickAt(0.2, 2);
    EXPECT_TRUE(rig.displays.log.empty());

    rig.controller.OnSlider(PlaybackSlider::kPosition, msg::SB_ENDSCROLL, 150);
    EXPECT_EQ(rig.engine.seeks, std::vector<double>{0.5});
    EXPECT_EQ(rig.controller.state().settleTicks, 3);
    rig.displays.log.clear();
    rig.TickAt(0.2, 2);  // the picture is still moving: skipped
    EXPECT_TRUE(rig.displays.log.empty());
    rig.TickAt(0.5, 5);  // a paused view follows the new picture
    EXPECT_EQ(rig.displays.position, 150);

    PlayingRig stepped;
    stepped.controller.Pause();
    stepped.controller.Step();
    stepped.TickAt(0.5, 5);  // a step skips no tick
    EXPECT_EQ(stepped.displays.position, 150);
}

TEST(PlaybackTick, EndOfTheLastRowShowsTheEndOnceThenStopsOnce) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(2));
    rig.TickAtEnd();
    EXPECT_EQ(rig.displays.position, 300);
    EXPECT_TRUE(rig.controller.HasPlayer());
    rig.TickAtEnd();
    EXPECT_FALSE(rig.controller.HasPlayer());
    EXPECT_EQ(rig.displays.playingButtons, false);
    EXPECT_EQ(rig.displays.position, 0);
    EXPECT_EQ(rig.engine.blanks, 3);  // one per stop: two inside PlayRow's opening, one now
    // Ticks that still arrive (a queued timer event) start nothing.
    for (int i = 0; i < 4; ++i) rig.TickAtEnd();
    EXPECT_EQ(rig.engine.opened.size(), 1u);
    EXPECT_EQ(rig.now.currentIndex, -1);
    EXPECT_EQ(rig.now.lastSelectedPath, "R260812083020fn.mp4");
}

TEST(PlaybackTick, EndOfTheLastRowStopsEvenWithNoRowSelected) {
    // With no row selected, Next starts row 0 again: the last row's end must
    // not ask it, or the card would play round for ever.
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(2));
    rig.playlist.selected = 0;  // the user deselected the playing row
    rig.playlist.mark = -1;
    rig.TickAtEnd();
    rig.TickAtEnd();
    EXPECT_FALSE(rig.controller.HasPlayer());
    EXPECT_EQ(rig.engine.opened.size(), 1u) << "the end of the last row started another recording";
    EXPECT_EQ(rig.now.currentIndex, -1);
    EXPECT_TRUE(rig.now.currentPath.empty());
    EXPECT_EQ(rig.now.lastSelectedPath, "R260812083020fn.mp4");
}

TEST(PlaybackTick, EndOfAnEarlierRowStartsTheNext) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.TickAtEnd();
    rig.TickAtEnd();
    EXPECT_EQ(rig.now.currentIndex, 1);
    EXPECT_EQ(rig.engine.opened.size(), 2u);
    // A fresh recording counts its end afresh.
    EXPECT_EQ(rig.controller.state().endTicks, 0);
}

TEST(PlaybackTick, AnEndThatCannotAdvanceStopsInsteadOfRetrying) {
    // The next, last row has no catalogue entry: its box comes before any stop.
    PlaybackRig rig(2);
    rig.Recording(1).hasPath = false;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.TickAtEnd();
    rig.TickAtEnd();
    EXPECT_FALSE(rig.controller.HasPlayer());
    for (int i = 0; i < 4; ++i) rig.TickAtEnd();
    EXPECT_EQ(rig.displays.messages.size(), 1u);
}

TEST(PlaybackTick, NoPositionWithoutAnEndIsNotTheEnd) {
    // Before the first picture, or a recording whose length is unknown.
    PlayingRig rig;
    for (int i = 0; i < 5; ++i) {
        rig.engine.fraction = -1;
        rig.controller.OnTick();
    }
    EXPECT_TRUE(rig.controller.HasPlayer());
    EXPECT_EQ(rig.controller.state().endTicks, 0);
    EXPECT_TRUE(rig.displays.log.empty());
}

TEST(PlaybackTick, AMessageBoxInsideTheTickDoesNotNestAnotherEveryTick) {
    PlaybackRig rig;
    rig.Recording(1).hasPath = false;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    int depth = 0, deepest = 0;
    // The box's own event loop keeps delivering the 500 ms timer.
    rig.displays.onMessage = [&](ids::StringId) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth < 4)
            for (int i = 0; i < 3; ++i) rig.controller.OnTick();
        --depth;
    };
    rig.TickAtEnd();
    rig.TickAtEnd();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(rig.displays.messages.size(), 1u);
}

}  // namespace
}  // namespace lkv::test
