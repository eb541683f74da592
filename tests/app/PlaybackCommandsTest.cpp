// SPDX-License-Identifier: GPL-3.0-or-later
// Play, pause, stop, step, previous and next; the sliders; the engine's
// messages; the map hosts; the screen saver.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/messages/DebugChannel.h"
#include "tests/app/PlaybackFakes.h"

namespace lkv::test {
namespace {

// With nothing selected Play takes the first row, with one row selected the marked one, and with
// several none. One selected row without a mark opens nothing either, as there is no row number to
// use.
TEST(PlaybackCommands, PlayWithoutAPlayerDependsOnTheSelection) {
    const struct {
        int mark, selected;
        int expectedRow;  // -1: nothing opens
    } cases[] = {{-1, 0, 0}, {2, 1, 2}, {2, 3, -1}, {-1, 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mark " << c.mark << ", selected " << c.selected);
        // A fresh rig for each case, because Play acts differently once a player exists.
        PlaybackRig rig;
        rig.playlist.mark = c.mark;
        rig.playlist.selected = c.selected;
        rig.controller.Play();
        EXPECT_EQ(rig.controller.HasPlayer(), c.expectedRow >= 0);
        EXPECT_EQ(rig.now.currentIndex, c.expectedRow);
    }
    // No rows at all: the fallback to the first row must not ask for a row 0 that is not there.
    PlaybackRig empty(0);
    empty.controller.Play();
    EXPECT_FALSE(empty.controller.HasPlayer());
}

TEST(PlaybackCommands, PauseAndResumeReapplyTheRate) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    // Rate positions run from 0 to 10 with 5 as normal speed: 10 gives 2.0, 5 gives 1.0 and 0
    // gives 0.5.
    rig.controller.OnSlider(PlaybackSlider::kRate, msg::SB_ENDSCROLL, 10);
    rig.controller.Pause();
    EXPECT_EQ(rig.engine.holds, 1);
    EXPECT_EQ(rig.displays.playingButtons, false);
    // Released while paused: the text changes, the engine's rate does not.
    rig.controller.OnSlider(PlaybackSlider::kRate, msg::SB_ENDSCROLL, 0);
    EXPECT_EQ(rig.displays.rateText, "X 0.5");
    // The 1.0 comes from opening the row and the 2.0 from the first release. The release at 0
    // during the pause adds no entry.
    EXPECT_EQ(rig.engine.speeds, (std::vector<double>{1.0, 2.0}));
    rig.controller.TogglePlay();
    EXPECT_EQ(rig.engine.resumes, 1);
    // Resuming is what hands the engine the rate chosen during the pause.
    EXPECT_EQ(rig.engine.speeds.back(), 0.5);
    EXPECT_FALSE(rig.controller.state().paused);
    EXPECT_EQ(rig.displays.playingButtons, true);
    rig.controller.TogglePlay();
    EXPECT_EQ(rig.engine.holds, 2);
}

TEST(PlaybackCommands, OneToggleResumesAfterAStep) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    // A step leaves the controller paused. The toggle after it must therefore resume at once;
    // counting a hold would mean the user has to press twice.
    rig.controller.Step();
    EXPECT_EQ(rig.engine.steps, 1);
    EXPECT_EQ(rig.controller.state().settleTicks, 2);
    rig.controller.TogglePlay();
    EXPECT_EQ(rig.engine.resumes, 1);
    EXPECT_EQ(rig.engine.holds, 0);
}

TEST(PlaybackCommands, PauseStopAndStepReachAPlayerWhoseRowWasFilteredAway) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(1));
    // With no rows left FakePlaylist::RowName throws for any row, so pause, step and stop have to
    // work from the player alone.
    rig.playlist.rows.clear();  // a filter hid every row
    rig.now.currentIndex = -1;
    rig.controller.TogglePlay();
    EXPECT_EQ(rig.engine.holds, 1);
    rig.controller.Step();
    EXPECT_EQ(rig.engine.steps, 1);
    rig.controller.Stop();
    EXPECT_FALSE(rig.controller.HasPlayer());
    // The engine's list is checked as well: forgetting the player without closing it would satisfy
    // HasPlayer but leave it open.
    EXPECT_TRUE(rig.engine.open.empty());
}

TEST(PlaybackCommands, StopForgetsTheSideDataAndReleasesTheScreenSaver) {
    PlaybackRig rig;
    rig.Recording(0).gps = {Fix(10), Fix(10)};
    ASSERT_TRUE(rig.controller.PlayRow(0));
    // A tick at second 1 moves the GPS cursor, so that the stop has something to forget and the
    // checks do not merely see starting values.
    rig.TickAt(0.1, 1);
    rig.controller.Stop();
    EXPECT_TRUE(rig.controller.cursor().gps.empty());
    EXPECT_EQ(rig.controller.cursor().lastGpsSecond, -1);
    // The side data is dropped once, under the name of the recording that was playing.
    EXPECT_EQ(rig.recordings.dropped, std::vector<std::string>{"R260812083000fn.mp4"});
    // The name moves from currentPath to lastSelectedPath, so that a later refill of the list can
    // select the recording again.
    EXPECT_EQ(rig.now.lastSelectedPath, "R260812083000fn.mp4");
    EXPECT_TRUE(rig.now.currentPath.empty());
    EXPECT_EQ(rig.displays.speedText, "    ---");
    // The map is covered again, since there is no position to show without a recording.
    EXPECT_EQ(rig.displays.notice[0], true);
    EXPECT_FALSE(rig.timers.tick);
    EXPECT_FALSE(rig.timers.keepAlive);
    EXPECT_FALSE(rig.screenSaver.inhibited);
    EXPECT_EQ(rig.now.currentIndex, -1);
}

TEST(PlaybackCommands, PreviousAndNextMoveOneRow) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(1));
    rig.controller.Previous();
    EXPECT_EQ(rig.now.currentIndex, 0);
    rig.controller.Previous();  // first row: nothing
    // Two opens so far, row 1 and row 0. A Previous that restarted the first row would make it
    // three.
    EXPECT_EQ(rig.engine.opened.size(), 2u);
    EXPECT_TRUE(rig.controller.Next());
    EXPECT_TRUE(rig.controller.Next());
    EXPECT_EQ(rig.now.currentIndex, 2);
}

TEST(PlaybackCommands, NextOnTheLastRowLeavesThePlayingRowAlone) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(2));
    // False tells the caller that nothing was started. The player is left running, so asking for a
    // next row at the end of the list does not interrupt playback.
    EXPECT_FALSE(rig.controller.Next());  // the playing row is selected
    EXPECT_EQ(rig.now.currentIndex, 2);
    EXPECT_TRUE(rig.controller.HasPlayer());
    // Nothing selected: back to the first row.
    rig.playlist.selected = 0;
    // Both values are changed because starting row 2 had marked and selected it in the fake
    // playlist. Next then starts from the top, much as Play does.
    rig.playlist.mark = -1;
    EXPECT_TRUE(rig.controller.Next());
    EXPECT_EQ(rig.now.currentIndex, 0);
}

TEST(PlaybackCommands, AFailingNeighbourClearsTheIndex) {
    PlaybackRig rig;
    // Set before playback starts: row 1 opens normally, and only the move to row 0 meets the
    // unreadable file.
    rig.Recording(0).access = FileAccess::kUnreadable;
    ASSERT_TRUE(rig.controller.PlayRow(1));
    rig.controller.Previous();
    // The index does not fall back to row 1, so no row is shown as playing after the failed move.
    EXPECT_EQ(rig.now.currentIndex, -1);
    EXPECT_EQ(rig.displays.messages, std::vector<ids::StringId>{ids::kStrFileAccess});
}

TEST(PlaybackSliders, RateDragShowsReleaseApplies) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    // While the thumb is dragged only the text follows. The engine still has just the 1.0 set at
    // opening, and gets the new rate with the end of the scroll.
    rig.controller.OnSlider(PlaybackSlider::kRate, msg::SB_THUMBTRACK, 10);
    EXPECT_EQ(rig.displays.rateText, "X 2.0");
    EXPECT_EQ(rig.engine.speeds, std::vector<double>{1.0});
    rig.controller.OnSlider(PlaybackSlider::kRate, msg::SB_ENDSCROLL, 10);
    EXPECT_EQ(rig.engine.speeds.back(), 2.0);
    // A position past the end is held at 10, and the slider is set to the held value.
    rig.controller.OnSlider(PlaybackSlider::kRate, msg::SB_ENDSCROLL, 99);
    EXPECT_EQ(rig.displays.rate, 10);
    rig.controller.ResetRate();
    EXPECT_EQ(rig.displays.rateText, "X 1.0");
    EXPECT_EQ(rig.engine.speeds.back(), 1.0);
}

TEST(PlaybackSliders, BrightnessOnAnyCodeVolumeOnRelease) {
    PlaybackRig rig;
    rig.controller.OnSlider(PlaybackSlider::kBrightness, msg::SB_THUMBTRACK, 30);
    // The offset is ten times the distance from the middle position 15: 30 gives 150, 0 gives -150
    // and 15 gives 0.
    EXPECT_EQ(rig.engine.brightness, 150);
    rig.controller.OnSlider(PlaybackSlider::kBrightness, msg::SB_LINEDOWN, -4);
    // The position -4 is held at 0 first, hence -150 and not -190.
    EXPECT_EQ(rig.engine.brightness, -150);
    EXPECT_EQ(rig.displays.brightness, 0);
    rig.controller.ResetBrightness();
    EXPECT_EQ(rig.engine.brightness, 0);
    EXPECT_EQ(rig.displays.brightness, 15);

    rig.controller.OnSlider(PlaybackSlider::kVolume, msg::SB_THUMBTRACK, 100);
    // Still the fake's starting value: dragging to 100 has not reached the engine, unlike a
    // brightness change.
    EXPECT_EQ(rig.engine.volume, 50);
    rig.controller.OnSlider(PlaybackSlider::kVolume, msg::SB_ENDSCROLL, 100);
    EXPECT_EQ(rig.engine.volume, 100);
    rig.controller.ResetVolume();
    EXPECT_EQ(rig.engine.volume, 64);
    EXPECT_EQ(rig.displays.volume, 64);
    // A new recording plays at the volume the slider shows.
    rig.controller.OnSlider(PlaybackSlider::kVolume, msg::SB_ENDSCROLL, 20);
    // Puts the engine out of step with the slider on purpose. The 20 below can then only come from
    // PlayRow setting the volume again.
    rig.engine.volume = 50;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    EXPECT_EQ(rig.engine.volume, 20);
}

TEST(PlaybackSliders, PositionsOfLongRecordingsKeepAllTheirBits) {
    PlaybackRig rig;
    // More frames than 16 bits can count. The position used below, 131072, is 2 to the 17th, so
    // its low 16 bits are all zero and a shortened value would seek to the start.
    rig.Recording(0).frameCount = 200'000;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.controller.OnSlider(PlaybackSlider::kPosition, msg::SB_ENDSCROLL, 131'072);
    EXPECT_DOUBLE_EQ(rig.engine.seeks.back(), 131'072.0 / 200'000);
    // Graph positions count in ten-thousandths: 9000 is 0.9, which is frame 180000 of 200000 on
    // the slider and 90 percent for the cursor.
    rig.controller.OnGraphSeek(9'000);  // a click at 90 % of the graph
    EXPECT_DOUBLE_EQ(rig.engine.seeks.back(), 0.9);
    EXPECT_EQ(rig.displays.position, 180'000);
    EXPECT_EQ(rig.displays.cursor, 90);
    // The tick's slider position too.
    rig.controller.OnTick();
    rig.controller.OnTick();
    rig.TickAt(0.75, 3);
    EXPECT_EQ(rig.displays.position, 150'000);
}

TEST(PlaybackSliders, ThePositionSliderSeeksOnlyWhenLetGo) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    // Opening a row may set the count too, so the drag is compared with the value found here and
    // not with zero.
    const int settle = rig.controller.state().settleTicks;
    // Dragging the thumb, or the keys and clicks that move it, do not seek.
    for (std::uint32_t code : {msg::SB_THUMBTRACK, msg::SB_LINEDOWN, msg::SB_LINEUP, msg::SB_PAGEDOWN, msg::SB_PAGEUP})
        rig.controller.OnSlider(PlaybackSlider::kPosition, code, 150);
    EXPECT_TRUE(rig.engine.seeks.empty());
    EXPECT_EQ(rig.controller.state().settleTicks, settle);
    rig.controller.OnSlider(PlaybackSlider::kPosition, msg::SB_ENDSCROLL, 150);
    ASSERT_EQ(rig.engine.seeks.size(), 1u);
    // Position 150 of the fake recording's 300 frames. The one seek shows that none was held back
    // from the drag and sent now.
    EXPECT_DOUBLE_EQ(rig.engine.seeks[0], 0.5);
    // The release sets the count anew, which the drag codes above must not do.
    EXPECT_EQ(rig.controller.state().settleTicks, 3);
}

TEST(PlaybackSliders, WithoutAPlayerThePositionSliderGoesBackToTheStart) {
    PlaybackRig rig;
    // Moved off zero first, so that the 0 checked below has to be written by the controller.
    rig.displays.position = 40;
    rig.controller.OnSlider(PlaybackSlider::kPosition, msg::SB_ENDSCROLL, 50);
    EXPECT_EQ(rig.displays.position, 0);
    EXPECT_TRUE(rig.engine.seeks.empty());
    rig.controller.OnGraphSeek(5'000);
    EXPECT_TRUE(rig.engine.seeks.empty());
}

TEST(PlaybackMessages, AReadErrorStopsOnlyThePlayerItNames) {
    PlaybackRig rig;
    ASSERT_TRUE(rig.controller.PlayRow(0));
    // The fake engine numbers its players 2, 4, 6 and so on, so an error meant for a closed player
    // can be told from one for its successor.
    const PlayerId first = rig.controller.state().player;
    ASSERT_TRUE(rig.controller.PlayRow(1));
    // Still queued from the player just closed.
    std::vector<std::string> lines;
    // Created after both rows were opened, so the list holds only the lines of the error handling.
    // It captures until the end of the test.
    const DebugCapture capture([&](const std::string& line) { lines.push_back(line); });
    // The first argument asks for the error to be shown, the second names the player. This player
    // is no longer the current one, so the message must change nothing.
    rig.controller.OnReadError(1, first);
    EXPECT_TRUE(rig.controller.HasPlayer());
    EXPECT_TRUE(rig.displays.messages.empty());
    const PlayerId second = rig.controller.state().player;
    rig.controller.OnReadError(1, second);
    // That player is closed, its file named, and the card goes on with the next row.
    EXPECT_TRUE(std::find(rig.engine.open.begin(), rig.engine.open.end(), second) == rig.engine.open.end());
    EXPECT_EQ(rig.displays.messages, std::vector<ids::StringId>{ids::kStrPlaybackFailed});
    EXPECT_EQ(rig.displays.messageFiles,
              std::vector<std::filesystem::path>{"/media/card/Normal/R260812083010fn.mp4"});
    ASSERT_TRUE(rig.controller.HasPlayer());
    // Row 2 follows row 1 by itself, as after a normal end.
    ASSERT_EQ(rig.now.currentIndex, 2);
    // Without the flag the error is not shown, and playback just stops.
    rig.controller.OnReadError(0, rig.controller.state().player);
    EXPECT_FALSE(rig.controller.HasPlayer());
    EXPECT_EQ(rig.displays.messages.size(), 1u);
    // Only the row whose failure was shown is named as failed.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"cannot play row 1: R260812083010fn.mp4", "playback: row 2 plays R260812083020fn.mp4"}));
}

TEST(PlaybackMessages, RendererRecoveryIsPolledFromTheTick) {
    PlaybackRig rig;
    // Nothing plays here, so the recovery has to start the tick timer itself, and stop it when
    // finished. The second call must not begin another recovery.
    rig.controller.OnResetRenderers();
    rig.controller.OnResetRenderers();  // a second report while one is pending
    EXPECT_EQ(rig.engine.recoveryBegun, 1);
    EXPECT_TRUE(rig.timers.tick);  // nothing plays, but the polls need the tick
    rig.controller.OnTick();
    EXPECT_TRUE(rig.timers.tick);
    // The fake never finishes by itself: it reports pending until the test says otherwise, and
    // this tick is the one that sees the end.
    rig.engine.recovery = RecoveryProgress::kDone;
    rig.controller.OnTick();
    EXPECT_FALSE(rig.timers.tick);

    // While playing the tick stays, also through a stop during the recovery.
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.controller.OnResetRenderers();
    // Stop would normally end the tick, but the pending recovery still needs to be polled. A
    // failed recovery ends the polling just as a finished one does.
    rig.controller.Stop();
    EXPECT_TRUE(rig.timers.tick);
    rig.engine.recovery = RecoveryProgress::kFailed;
    rig.controller.OnTick();
    EXPECT_FALSE(rig.timers.tick);
}

TEST(PlaybackMaps, EachHostGetsThePathWhenItsOwnPageIsReady) {
    PlaybackRig rig;
    // One fix for each of the seconds 0 to 3 that the four ticks visit, so that every tick has a
    // position to send.
    rig.Recording(0).gps = {Fix(1), Fix(1), Fix(1), Fix(1)};
    rig.displays.ready = {1, -1};  // the hidden enlarged map has not loaded yet
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.TickAt(0.0, 0);
    EXPECT_EQ(rig.displays.pathsDelivered, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(rig.displays.positionsShown, (std::array<int, 2>{1, 0}));  // asked, no MoveTo yet
    // Asking and delivering take separate ticks: the second tick learns that the enlarged map is
    // ready, and only the third sends it the path and its first position.
    rig.displays.ready = {1, 1};
    rig.TickAt(0.1, 1);
    EXPECT_EQ(rig.displays.pathsDelivered, (std::array<int, 2>{1, 0}));  // this tick only asks
    rig.TickAt(0.2, 2);
    EXPECT_EQ(rig.displays.pathsDelivered, (std::array<int, 2>{1, 1}));
    // The docked map got a position on each of the three ticks, the enlarged one only on the tick
    // that delivered its path.
    EXPECT_EQ(rig.displays.positionsShown, (std::array<int, 2>{3, 1}));
    rig.TickAt(0.3, 3);
    EXPECT_EQ(rig.displays.pathsDelivered, (std::array<int, 2>{1, 1}));  // delivered once each
}

TEST(PlaybackMaps, WithoutAConnectionDeliveryIsRetried) {
    PlaybackRig rig;
    rig.Recording(0).gps = {Fix(1), Fix(1), Fix(1)};
    rig.displays.connected = {false, false};
    ASSERT_TRUE(rig.controller.PlayRow(0));
    rig.TickAt(0.0, 0);
    // The page is ready but the send was refused, so the state stays at ready and not at
    // delivered. That is what makes the next tick try again.
    EXPECT_EQ(rig.controller.mapDelivery().State(MapHost::kDocked), PlaybackMapDelivery::HostState::kReady);
    EXPECT_EQ(rig.displays.notice[0], true);  // no MoveTo went out, so the map stays covered
    rig.displays.connected = {true, true};
    rig.TickAt(0.1, 1);
    // One path for each host: the refused attempts were not counted, and a host that has its path
    // is not sent another.
    EXPECT_EQ(rig.displays.pathsDelivered, (std::array<int, 2>{1, 1}));
    // The cover goes away only after a position has really been sent.
    EXPECT_EQ(rig.displays.notice[0], false);
}

TEST(PlaybackScreenSaver, KeepAliveFollowsTheTimeoutAndNeverSpins) {
    PlaybackRig rig;
    // A timer derived from a timeout of 0 could fire without pause. So none is started, though the
    // inhibit is still asked for.
    rig.screenSaver.timeout = 0;  // the screen saver is off
    ASSERT_TRUE(rig.controller.PlayRow(0));
    EXPECT_FALSE(rig.timers.keepAlive);
    EXPECT_TRUE(rig.screenSaver.inhibited);

    rig.screenSaver.timeout = 30;
    const int resets = rig.screenSaver.resets;
    rig.controller.OnKeepAlive();
    EXPECT_EQ(rig.screenSaver.resets, resets + 1);
    // The keep-alive reads the timeout again each time it fires, so a setting changed during
    // playback takes effect. With a timeout of 30 seconds the timer is set to 20, ahead of the
    // screen saver.
    EXPECT_EQ(rig.timers.keepAlive, 20'000);
}

TEST(PlaybackScreenSaver, IdleResetsOnlyWhereNoDesktopServiceHoldsTheInhibit) {
    // When the desktop service accepts the inhibit, no timer is needed. Otherwise the idle time
    // has to be reset by the timer, which the stop must end.
    for (const bool busAnswers : {true, false}) {
        PlaybackRig rig;
        rig.screenSaver.busAnswers = busAnswers;
        ASSERT_TRUE(rig.controller.PlayRow(0));
        EXPECT_TRUE(rig.screenSaver.inhibited);
        EXPECT_EQ(rig.timers.keepAlive.has_value(), !busAnswers) << busAnswers;
        rig.controller.Stop();
        EXPECT_FALSE(rig.screenSaver.inhibited);
        EXPECT_FALSE(rig.timers.keepAlive);
    }
}

}  // namespace
}  // namespace lkv::test
