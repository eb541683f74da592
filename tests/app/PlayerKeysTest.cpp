// SPDX-License-Identifier: GPL-3.0-or-later
// The player keys: which presses are player keys, and what each does to the
// open recording through the playback controller.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/view/playback/PlayerKeyCommands.h"
#include "tests/app/PlaybackFakes.h"

namespace lkv::test {
namespace {

// Counts the calls in place of a real window, so a test can tell one toggle from two, which a
// plain on/off flag would show as no change.
struct FakeFullScreen : FullScreenSwitch {
    int toggles = 0;
    void ToggleFullScreen() override { ++toggles; }
};

// A 60 s recording of 300 pictures, open in row 0.
struct KeysRig {
    // The declaration order matters: keys is built from references to playback.controller and
    // screen, so both must come before it and outlive it.
    PlaybackRig playback;
    FakeFullScreen screen;
    PlayerKeyCommands keys{playback.controller, screen};

    KeysRig() {
        // The length is set before PlayRow so that the recording is already 60 s long when it
        // opens. With 300 slider positions, one second is 5 positions and one picture is 0.2 s.
        playback.engine.duration = 60;
        EXPECT_TRUE(playback.controller.PlayRow(0));
    }
    // The picture at a second of the recording, as the engine reports it.
    void At(double second) {
        // This changes what the fake engine reports and runs no tick, so the controller learns of
        // the new place when a key press or a later tick asks for it. At(30) gives the fraction
        // 0.5 and the whole second 30.
        playback.engine.fraction = second / 60;
        playback.engine.seconds = std::int64_t(second);
    }
    // The engine is sought by a fraction of the length, so 0.5 means second 30. At least one seek
    // must have been made, because back() on an empty vector is undefined.
    double LastSeekSecond() const { return playback.engine.seeks.back() * 60; }
};

// The table pins the modifier rules. The keypad flag makes no difference, Shift is accepted with
// '+', and Control turns the arrows into event jumps but takes F, C, M and the zoom keys out of
// the set.
TEST(PlayerKeys, WhichPressesArePlayerKeys) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        // An empty value means the press is not a player key. Space belongs here too, as play and
        // pause do not go through PlayerKeyOf.
        std::optional<PlayerKey> expected;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, PlayerKey::kSeekBack},
        {Qt::Key_Right, Qt::NoModifier, PlayerKey::kSeekForward},
        {Qt::Key_Right, Qt::KeypadModifier, PlayerKey::kSeekForward},
        {Qt::Key_F, Qt::NoModifier, PlayerKey::kFullScreen},
        {Qt::Key_Period, Qt::NoModifier, PlayerKey::kStepFrame},
        {Qt::Key_Period, Qt::KeypadModifier, PlayerKey::kStepFrame},
        {Qt::Key_Right, Qt::ControlModifier, PlayerKey::kNextEvent},
        {Qt::Key_Left, Qt::ControlModifier, PlayerKey::kPreviousEvent},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
        {Qt::Key_F, Qt::ControlModifier, std::nullopt},
        {Qt::Key_I, Qt::NoModifier, PlayerKey::kMarkIn},
        {Qt::Key_O, Qt::NoModifier, PlayerKey::kMarkOut},
        {Qt::Key_C, Qt::NoModifier, PlayerKey::kSaveClip},
        {Qt::Key_C, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Plus, Qt::NoModifier, PlayerKey::kZoomIn},
        {Qt::Key_Plus, Qt::ShiftModifier, PlayerKey::kZoomIn},  // where '+' takes Shift
        {Qt::Key_Plus, Qt::KeypadModifier, PlayerKey::kZoomIn},
        {Qt::Key_Equal, Qt::NoModifier, PlayerKey::kZoomIn},
        {Qt::Key_Minus, Qt::NoModifier, PlayerKey::kZoomOut},
        {Qt::Key_0, Qt::NoModifier, PlayerKey::kZoomReset},
        {Qt::Key_0, Qt::KeypadModifier, PlayerKey::kZoomReset},
        {Qt::Key_Minus, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Plus, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Left, Qt::AltModifier, std::nullopt},
        {Qt::Key_F, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_F4, Qt::AltModifier, std::nullopt},
        {Qt::Key_Space, Qt::NoModifier, std::nullopt},
        {Qt::Key_Delete, Qt::NoModifier, std::nullopt},
        {Qt::Key_Up, Qt::NoModifier, PlayerKey::kVolumeUp},
        {Qt::Key_Down, Qt::KeypadModifier, PlayerKey::kVolumeDown},
        {Qt::Key_M, Qt::NoModifier, PlayerKey::kMute},
        {Qt::Key_PageDown, Qt::NoModifier, PlayerKey::kNextRecording},
        {Qt::Key_PageUp, Qt::NoModifier, PlayerKey::kPreviousRecording},
        {Qt::Key_Home, Qt::NoModifier, PlayerKey::kToStart},
        {Qt::Key_End, Qt::NoModifier, PlayerKey::kToEnd},
        {Qt::Key_Up, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_M, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Comma, Qt::NoModifier, std::nullopt},
    };
    for (const auto& c : cases) {
        // The hex setting stays on in the message's stream, so the modifiers are printed in hex as
        // well as the key.
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " modifiers " << c.modifiers.toInt());
        EXPECT_EQ(PlayerKeyOf(c.key, c.modifiers), c.expected);
    }
    // A held F would switch full screen back and forth.
    EXPECT_FALSE(RepeatsWhenHeld(PlayerKey::kFullScreen));
    EXPECT_FALSE(RepeatsWhenHeld(PlayerKey::kSaveClip));  // one dialog, not one a repeat
    // Seeking and stepping may repeat, since each repeat moves on by a bounded amount and a held
    // key then travels through the recording.
    EXPECT_TRUE(RepeatsWhenHeld(PlayerKey::kSeekForward));
    EXPECT_TRUE(RepeatsWhenHeld(PlayerKey::kStepFrame));
    // Nor may a held M or Page Down run on.
    EXPECT_FALSE(RepeatsWhenHeld(PlayerKey::kMute));
    EXPECT_FALSE(RepeatsWhenHeld(PlayerKey::kNextRecording));
    // Repeats are harmless for the volume because it stops at the ends of its range.
    EXPECT_TRUE(RepeatsWhenHeld(PlayerKey::kVolumeUp));
    // The playlist moves its selection with these; they stay its own there.
    for (PlayerKey k : {PlayerKey::kVolumeUp, PlayerKey::kVolumeDown, PlayerKey::kNextRecording,
                        PlayerKey::kPreviousRecording, PlayerKey::kToStart, PlayerKey::kToEnd})
        EXPECT_TRUE(MovesInAList(k)) << int(k);
    // These four are not list movements, so this rule gives the playlist no claim on them.
    for (PlayerKey k : {PlayerKey::kSeekBack, PlayerKey::kSeekForward, PlayerKey::kMute, PlayerKey::kFullScreen})
        EXPECT_FALSE(MovesInAList(k)) << int(k);
}

// Keeps one list for all five commands, so comparing it checks the order and the number of calls
// as well as which were made.
struct FakeMoments : MomentCommands {
    std::vector<std::string> calls;
    void PreviousEvent() override { calls.push_back("previous event"); }
    void NextEvent() override { calls.push_back("next event"); }
    void MarkIn() override { calls.push_back("in"); }
    void MarkOut() override { calls.push_back("out"); }
    void SaveClip() override { calls.push_back("clip"); }
};

// All zoom keys arrive through one method, so the key itself is recorded to tell them apart.
struct FakeZoom : PictureZoomKeys {
    std::vector<PlayerKey> keys;
    void ZoomKey(PlayerKey key) override { keys.push_back(key); }
};

// The same eight keys are sent twice, before and after the handlers are set. The exact comparison
// of the lists would also catch a press from the first round that was kept and delivered late.
TEST(PlayerKeys, MomentAndZoomKeysReachTheirHandlersOnceSet) {
    KeysRig rig;
    FakeMoments moments;
    FakeZoom zoom;
    // The order here is the order expected in both lists below: the first five keys go to the
    // moments, the last three to the zoom.
    const PlayerKey all[] = {PlayerKey::kPreviousEvent, PlayerKey::kNextEvent, PlayerKey::kMarkIn,
                             PlayerKey::kMarkOut,       PlayerKey::kSaveClip,  PlayerKey::kZoomIn,
                             PlayerKey::kZoomOut,       PlayerKey::kZoomReset};
    for (const PlayerKey k : all) rig.keys.OnKeyMessage(std::uintptr_t(k));  // nothing set: nothing happens
    rig.keys.SetMoments(&moments);
    rig.keys.SetZoom(&zoom);
    for (const PlayerKey k : all) rig.keys.OnKeyMessage(std::uintptr_t(k));
    EXPECT_EQ(moments.calls, (std::vector<std::string>{"previous event", "next event", "in", "out", "clip"}));
    EXPECT_EQ(zoom.keys, (std::vector<PlayerKey>{PlayerKey::kZoomIn, PlayerKey::kZoomOut, PlayerKey::kZoomReset}));
    // The event keys share the arrow keys with the five second jumps, so a mix-up between them
    // would show as a seek here.
    EXPECT_TRUE(rig.playback.engine.seeks.empty());
}

// A jump is clamped at both ends but still made: from 3 s back gives -2, so 0, and from 57 s
// forward gives 62, so the last picture at 59.8 s. Even at 0 s, going back makes a seek to 0.
TEST(PlayerKeys, ArrowsJumpFiveSecondsInsideTheRecording) {
    const struct {
        double at;
        PlayerKey key;
        double expectedSecond;
    } cases[] = {
        {30, PlayerKey::kSeekBack, 25},
        {30, PlayerKey::kSeekForward, 35},
        {3, PlayerKey::kSeekBack, 0},
        {0, PlayerKey::kSeekBack, 0},
        // Never past the last picture (299 of 300).
        {57, PlayerKey::kSeekForward, 60.0 * 299 / 300},
        {60, PlayerKey::kSeekForward, 60.0 * 299 / 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s, key " << int(c.key));
        // A fresh rig for each case, because a press goes on from a jump that has not settled yet
        // and would otherwise start from the previous case's target.
        KeysRig rig;
        rig.At(c.at);
        rig.keys.Press(c.key);
        // This must be an assertion that ends the test on failure, since LastSeekSecond reads the
        // last element of the list.
        ASSERT_EQ(rig.playback.engine.seeks.size(), 1u);
        // The tolerance is one picture, 60 s / 300, which leaves room for rounding the target to a
        // picture.
        EXPECT_NEAR(rig.LastSeekSecond(), c.expectedSecond, 0.2);
        // The sliders and the graph go there at once, as for a slider release.
        EXPECT_EQ(rig.playback.displays.position, int(std::lround(c.expectedSecond * 5)));
        // The three settling ticks are the same as after a slider release. They keep the tick from
        // pulling the slider back to the old place while the picture is still moving.
        EXPECT_EQ(rig.playback.controller.state().settleTicks, 3);
    }
}

// Presses add up from the pending target, not from the engine's place: 30 to 35 to 40, then three
// back to 25. Counting from the engine's 30 would make the second press seek to 35 again.
TEST(PlayerKeys, ASecondPressGoesOnFromTheFirstBeforeThePictureGetsThere) {
    KeysRig rig;
    rig.At(30);
    rig.keys.Press(PlayerKey::kSeekForward);
    // The engine still reports the old place until the seek is done.
    rig.keys.Press(PlayerKey::kSeekForward);
    EXPECT_NEAR(rig.LastSeekSecond(), 40, 0.2);
    rig.keys.Press(PlayerKey::kSeekBack);
    rig.keys.Press(PlayerKey::kSeekBack);
    rig.keys.Press(PlayerKey::kSeekBack);
    EXPECT_NEAR(rig.LastSeekSecond(), 25, 0.2);
    // Once the ticks have followed the picture, the engine's place counts again.
    for (int i = 0; i < 3; ++i) rig.playback.TickAt(50.0 / 60, 50);
    // From the engine's 50 this gives 45. Had the old target of 25 still counted, the seek would
    // go to 20.
    rig.keys.Press(PlayerKey::kSeekBack);
    EXPECT_NEAR(rig.LastSeekSecond(), 45, 0.2);
}

TEST(PlayerKeys, ArrowsDoNothingWithoutAPlaceToGoFrom) {
    {
        // No row is played in this rig, so the controller has no player and both keys must leave
        // the engine alone.
        PlaybackRig closed;
        FakeFullScreen screen;
        PlayerKeyCommands keys{closed.controller, screen};
        keys.Press(PlayerKey::kSeekForward);
        keys.Press(PlayerKey::kStepFrame);
        EXPECT_TRUE(closed.engine.seeks.empty());
        EXPECT_EQ(closed.engine.steps, 0);
    }
    KeysRig unknownLength;
    // Set after the recording was opened at 60 s, so the press has to go by the length the engine
    // reports now. Without a length, five seconds cannot be turned into a fraction to seek to.
    unknownLength.playback.engine.duration = 0;
    unknownLength.keys.Press(PlayerKey::kSeekForward);
    EXPECT_TRUE(unknownLength.playback.engine.seeks.empty());
}

TEST(PlayerKeys, PeriodStepsAndPausesAsTheStepCommand) {
    KeysRig rig;
    rig.keys.Press(PlayerKey::kStepFrame);
    EXPECT_EQ(rig.playback.engine.steps, 1);
    // The state and the buttons must both say paused. Otherwise the toggle below would pause
    // instead of resume, and a second press would be needed.
    EXPECT_TRUE(rig.playback.controller.state().paused);
    EXPECT_EQ(rig.playback.displays.playingButtons, false);
    // One Space then plays on.
    rig.playback.controller.TogglePlay();
    EXPECT_EQ(rig.playback.engine.resumes, 1);
}

TEST(PlayerKeys, FSwitchesFullScreenAndUnknownKeysDoNothing) {
    KeysRig rig;
    // The key travels as a plain number in the message, the way the window delivers it, rather
    // than through Press.
    rig.keys.OnKeyMessage(static_cast<std::uintptr_t>(PlayerKey::kFullScreen));
    EXPECT_EQ(rig.screen.toggles, 1);
    for (std::uintptr_t wParam : {0u, 12u, 0xFFFFu}) rig.keys.OnKeyMessage(wParam);
    EXPECT_EQ(rig.screen.toggles, 1);
    EXPECT_TRUE(rig.playback.engine.seeks.empty());
    EXPECT_EQ(rig.playback.engine.steps, 0);
}

TEST(PlayerKeys, UpDownAndMuteSetTheVolumeWithinItsRange) {
    KeysRig rig;
    FakeEngine& engine = rig.playback.engine;
    rig.keys.Press(PlayerKey::kVolumeUp);
    // One press is 8 units, so the rig starts from 64.
    EXPECT_EQ(engine.volume, 72);
    EXPECT_EQ(rig.playback.displays.volume, 72);
    // Seven presses reach 128 from 72, and the other three must stay there.
    for (int i = 0; i < 10; ++i) rig.keys.Press(PlayerKey::kVolumeUp);
    EXPECT_EQ(engine.volume, 128);
    // Muted: the engine is silent, the sliders keep the volume and say so.
    rig.keys.Press(PlayerKey::kMute);
    EXPECT_EQ(engine.volume, 0);
    EXPECT_EQ(rig.playback.displays.volume, 128);
    EXPECT_EQ(rig.playback.displays.mutedShown, true);
    // Any change of the volume brings the sound back.
    rig.keys.Press(PlayerKey::kVolumeDown);
    // The step counts from the volume kept under the mute, 128 - 8 = 120, not from the engine's
    // silent 0.
    EXPECT_EQ(engine.volume, 120);
    EXPECT_EQ(rig.playback.displays.mutedShown, false);
    rig.keys.Press(PlayerKey::kMute);
    rig.keys.Press(PlayerKey::kMute);
    EXPECT_EQ(engine.volume, 120);
    // Fifteen presses bring 120 down to 0, and the remaining five must not take it below.
    for (int i = 0; i < 20; ++i) rig.keys.Press(PlayerKey::kVolumeDown);
    EXPECT_EQ(engine.volume, 0);
    // A mute holds into the next recording.
    rig.keys.Press(PlayerKey::kVolumeUp);
    // The volume was raised from 0 first, so the silence checked after the change of recording
    // comes from the mute and not from a volume already at 0.
    rig.keys.Press(PlayerKey::kMute);
    rig.keys.Press(PlayerKey::kNextRecording);
    EXPECT_EQ(rig.playback.now.currentIndex, 1);
    EXPECT_EQ(engine.volume, 0);
}

// The rig's playlist has three rows and starts at row 0. Next stops at the last row and does not
// wrap round.
TEST(PlayerKeys, PagesChangeTheRecordingAndHomeEndGoToItsEnds) {
    KeysRig rig;
    rig.keys.Press(PlayerKey::kNextRecording);
    rig.keys.Press(PlayerKey::kNextRecording);
    EXPECT_EQ(rig.playback.now.currentIndex, 2);
    rig.keys.Press(PlayerKey::kNextRecording);  // the last row stays
    EXPECT_EQ(rig.playback.now.currentIndex, 2);
    rig.keys.Press(PlayerKey::kPreviousRecording);
    EXPECT_EQ(rig.playback.now.currentIndex, 1);

    rig.At(30);
    rig.keys.Press(PlayerKey::kToEnd);
    // End goes to one second before the end, 60 - 1 = 59, not to the last picture at 59.8 as the
    // arrows may. The tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(rig.LastSeekSecond(), 59, 0.2);
    rig.keys.Press(PlayerKey::kToStart);
    // The start is compared exactly, as it must be the fraction 0 with no rounding.
    EXPECT_EQ(rig.playback.engine.seeks.back(), 0);
    EXPECT_EQ(rig.playback.displays.position, 0);
}

}  // namespace
}  // namespace lkv::test
