// SPDX-License-Identifier: GPL-3.0-or-later
// Playback's displays over the widgets they are handed: every setter reaches
// the view's widget and the control panel's twin, the play and pause buttons
// swap on both, sliders are told apart by sender, and missing widgets are
// simply not shown.

#include <gtest/gtest.h>

#include <QWidget>

#include "app/view/ViewPlaybackPorts.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"

namespace lkv {
namespace {

// Real widgets under one unshown host are handed to a ViewPlaybackPorts, and the tests call its
// setters and read the widgets back. SetUp fills a PlaybackWidgets with the pointers and with
// callbacks that record into the fixture's lists and counters, then moves it into the ports. The
// last test stands apart from the fixture and builds the ports with no widgets at all.
struct ViewPlaybackPortsTest : ::testing::Test {
    // Declared before the widgets that are its children, so it is destroyed after them. They
    // detach from it first, and it never tries to delete a member.
    QWidget host;
    CSliderCtrlEx* slider[4][2]{};  // position, volume, rate, brightness × view, panel
    CStaticEx speed{&host}, panelSpeed{&host}, rate{&host};
    QWidget play{&host}, pause{&host}, panelPlay{&host}, panelPause{&host};
    std::vector<ids::StringId> messages;
    std::vector<QString> namedFiles;
    int leaves = 0, focuses = 0;
    // Declared last, so it goes first, while the widgets and lists it points to still exist.
    std::unique_ptr<ViewPlaybackPorts> ports;

    void SetUp() override {
        for (auto& pair : slider)
            for (auto*& s : pair) s = new CSliderCtrlEx(&host);
        PlaybackWidgets w;
        w.position = {slider[0][0], slider[0][1]};
        w.volume = {slider[1][0], slider[1][1]};
        w.rate = {slider[2][0], slider[2][1]};
        w.brightness = {slider[3][0], slider[3][1]};
        w.speedText = &speed;
        w.panelSpeedText = &panelSpeed;
        w.rateText = &rate;
        w.playButton = &play;
        w.pauseButton = &pause;
        w.panelPlayButton = &panelPlay;
        w.panelPauseButton = &panelPause;
        w.showMessage = [this](ids::StringId id) { messages.push_back(id); };
        w.showFileMessage = [this](ids::StringId id, const QString& file) {
            // Records the id in the same list as showMessage, so that list shows the order across
            // both kinds of message.
            messages.push_back(id);
            namedFiles.push_back(file);
        };
        w.leaveFullScreen = [this] { ++leaves; };
        w.takeFocus = [this] { ++focuses; };
        ports = std::make_unique<ViewPlaybackPorts>(std::move(w), [] {}, [] {});
    }
};

TEST_F(ViewPlaybackPortsTest, EachSliderSetterMovesTheViewsSliderAndThePanelsTwinOnly) {
    using Setter = void (ViewPlaybackPorts::*)(int);
    // Same order as the first index of slider, so one index picks both the setter and the pair it
    // must move.
    const Setter setters[] = {&ViewPlaybackPorts::SetPositionSliders, &ViewPlaybackPorts::SetVolumeSliders,
                              &ViewPlaybackPorts::SetRateSliders, &ViewPlaybackPorts::SetBrightnessSliders};
    ports->SetPositionRange(90000);
    EXPECT_EQ(slider[0][0]->rangeMax(), 90000);
    EXPECT_EQ(slider[0][1]->rangeMax(), 90000);
    for (std::size_t which = 0; which < 4; ++which) {
        // Back to zero before each round: otherwise the position pair would still stand at 7 when
        // the volume setter is checked, and would look wrongly moved.
        for (auto& pair : slider)
            for (auto* s : pair) s->SetPos(0);
        (ports.get()->*setters[which])(7);
        // Reads all eight sliders after each call: the two of the chosen pair must be at 7, the
        // other six at 0.
        for (std::size_t other = 0; other < 4; ++other)
            for (std::size_t side = 0; side < 2; ++side)
                EXPECT_EQ(slider[other][side]->GetPos(), other == which ? 7 : 0) << which << " " << other << side;
    }
}

TEST_F(ViewPlaybackPortsTest, ReadOutsAndButtonsShowOnTheViewAndThePanel) {
    // The leading spaces are part of the text and must reach both read-outs untrimmed.
    ports->SetSpeedText("    42");
    EXPECT_EQ(speed.text(), QStringLiteral("    42"));
    EXPECT_EQ(panelSpeed.text(), QStringLiteral("    42"));
    ports->SetRateText("X 2.0");
    EXPECT_EQ(rate.text(), QStringLiteral("X 2.0"));
    // Goes to playing, back and to playing again, so both directions of the swap are checked. The
    // host is never shown, so isVisible() would be false for every button; isVisibleTo asks only
    // whether the button itself is hidden.
    for (bool playing : {true, false, true}) {
        ports->ShowPlayingButtons(playing);
        EXPECT_EQ(play.isVisibleTo(&host), !playing);
        EXPECT_EQ(panelPlay.isVisibleTo(&host), !playing);
        EXPECT_EQ(pause.isVisibleTo(&host), playing);
        EXPECT_EQ(panelPause.isVisibleTo(&host), playing);
    }
    ports->ShowMessage(ids::kStrNoRecordingOpen);
    ports->ShowFileMessage(ids::kStrPlaybackFailed, "/media/card/Event/R260812_083050fe.mp4");
    ports->LeaveFullScreen();
    ports->TakeFocus();
    // Two ids but one file name: only the second call carries a path, which must arrive in full.
    EXPECT_EQ(messages, (std::vector<ids::StringId>{ids::kStrNoRecordingOpen, ids::kStrPlaybackFailed}));
    EXPECT_EQ(namedFiles, std::vector<QString>{QStringLiteral("/media/card/Event/R260812_083050fe.mp4")});
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(focuses, 1);
}

TEST_F(ViewPlaybackPortsTest, SlidersAreToldApartByTheViewsSliderOnly) {
    // Comparing the optional directly is fine even when it is empty, as an empty one equals no
    // slider and the check simply fails.
    EXPECT_EQ(ports->SliderOf(slider[0][0]), PlaybackSlider::kPosition);
    EXPECT_EQ(ports->SliderOf(slider[1][0]), PlaybackSlider::kVolume);
    EXPECT_EQ(ports->SliderOf(slider[2][0]), PlaybackSlider::kRate);
    EXPECT_EQ(ports->SliderOf(slider[3][0]), PlaybackSlider::kBrightness);
    // The panel's sliders report as the view's own; as senders they are strangers.
    for (const void* stranger : {static_cast<const void*>(slider[0][1]), static_cast<const void*>(&speed),
                                 static_cast<const void*>(nullptr)})
        EXPECT_FALSE(ports->SliderOf(stranger).has_value());
}

// Every widget pointer is null and every callback is empty here, so each call must check before it
// uses one. Reaching the end without a crash is most of the test.
TEST(ViewPlaybackPorts, WithoutWidgetsNothingIsShownAndNothingBreaks) {
    ViewPlaybackPorts ports(PlaybackWidgets{}, [] {}, [] {});
    ports.SetPositionRange(10);
    ports.SetPositionSliders(1);
    ports.SetVolumeSliders(1);
    ports.SetSpeedText("1");
    ports.SetRateText("1");
    ports.ShowPlayingButtons(true);
    ports.ResetGraph();
    ports.SetGraphCursor(5);
    ports.SetMapFixCount(MapHost::kDocked, 3);
    // With no map to ask, the answers are fixed: -1 for readiness and false for a path that was
    // not sent.
    EXPECT_EQ(ports.CheckMapReady(MapHost::kEnlarged), -1);
    EXPECT_FALSE(ports.SendDrivePath(MapHost::kDocked, "[]", "[]"));
    ports.ShowMessage(ids::kStrNoRecordingOpen);
    ports.ShowFileMessage(ids::kStrPlaybackFailed, "/x.mp4");
    ports.LeaveFullScreen();
    ports.TakeFocus();
    // The ports' own address serves as a sender that is not null and belongs to no slider.
    EXPECT_FALSE(ports.SliderOf(&ports).has_value());
}

}  // namespace
}  // namespace lkv
