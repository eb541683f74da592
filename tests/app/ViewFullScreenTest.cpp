// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen of the picture window over real widgets, offscreen: the way in
// hides the panels, every way out gives back the exact window and panels,
// and leaving when not full screen leaves the window where the user has it.

#include <QApplication>

#include <gtest/gtest.h>

#include "app/video/MovieWndDlg.h"
#include "app/view/ViewFullScreen.h"
#include "panels/docking/CSlideSon.h"
#include "platform/screen/ScreenInfo.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using namespace lkv::test;

class FullScreenRig : public ::testing::Test, public WithApp {
  protected:
    FullScreenRig() {
        frame_.setGeometry(kMaximised);
        frame_.show();
        // Docked as the maximised layout docks them: sensor and playlist
        // side by side from the left, the map at the right end.
        Dock(sensor_, dock::kAlignLeft, 0, 290);
        Dock(playlist_, dock::kAlignLeft, 290, 420);
        Dock(map_, dock::kAlignRight, 0, 1210);
        FullScreenWidgets widgets{&frame_, video_, backdrop_, control_, {sensor_, map_, playlist_}};
        FullScreenHooks hooks;
        hooks.hasPlayer = [this] { return hasPlayer_; };
        hooks.setEngineMode = [this](bool withPlayer, int on) { engineModes_.push_back({withPlayer, on}); };
        hooks.placeControlPanel = [this](const QRect& monitor) { control_->setGeometry(monitor.adjusted(0, 900, 0, 0)); };
        hooks.relayout = [this] { ++relayouts_; };
        fullScreen_.emplace(widgets, std::move(hooks), &screens_, QSize(1000, 698));
    }
    ~FullScreenRig() override { fullScreen_.reset(); }

    void Dock(CSlideSon* panel, int alignment, int offset, int width) {
        panel->Create(&frame_);
        panel->dockMode = CSlideSon::kDockBelow;
        panel->alignment = alignment;
        panel->horizontalOffset = offset;
        panel->layoutWidth = 1000;
        panel->Place(Rect{0, 0, width, 170});
        panel->SlideIn();
    }
    std::array<QRect, 3> Panels() const {
        return {sensor_->frameGeometry(), playlist_->frameGeometry(), map_->frameGeometry()};
    }

    static constexpr QRect kMaximised{0, 0, 1920, 862};  // the work area less the band for the panels
    const FakeScreenInfo screens_{{{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}}};
    QWidget frame_{nullptr, Qt::Window | Qt::FramelessWindowHint};
    MovieWndDlg* video_ = new MovieWndDlg(&frame_);
    QWidget* backdrop_ = new QWidget(&frame_);
    QWidget* control_ = new QWidget(&frame_, Qt::Tool | Qt::FramelessWindowHint);
    CSlideSon* sensor_ = new CSlideSon;
    CSlideSon* playlist_ = new CSlideSon;
    CSlideSon* map_ = new CSlideSon;
    bool hasPlayer_ = true;
    std::vector<std::pair<bool, int>> engineModes_;
    int relayouts_ = 0;
    std::optional<ViewFullScreen> fullScreen_;
};

TEST_F(FullScreenRig, EachWayOutGivesBackTheMaximisedWindowAndItsPanels) {
    const std::array<QRect, 3> docked = Panels();
    ASSERT_EQ(docked[1].left(), 290) << "the playlist beside the sensor panel";
    ASSERT_EQ(docked[2].right() + 1, 1920);
    // Out by a second Set (a double click, the full-screen key), by Leave
    // (Escape, the report) and by a failed open (Set off without a player).
    const std::function<void()> waysOut[] = {
        [this] { fullScreen_->Set(0, 0); },
        [this] { fullScreen_->Leave(); },
        [this] {
            hasPlayer_ = false;
            fullScreen_->Set(0, 0);
            hasPlayer_ = true;
        },
    };
    for (std::size_t i = 0; i < std::size(waysOut); ++i) {
        SCOPED_TRACE(i);
        fullScreen_->Set(1, 0);
        ASSERT_TRUE(fullScreen_->active());
        EXPECT_EQ(video_->fullScreenFlag(), 1);
        EXPECT_FALSE(sensor_->isVisible() || playlist_->isVisible() || map_->isVisible());
        EXPECT_FALSE(backdrop_->isVisible());
        EXPECT_EQ(video_->geometry(), QRect(0, 0, 1920, 1080));
        waysOut[i]();
        EXPECT_FALSE(fullScreen_->active());
        EXPECT_EQ(frame_.geometry(), kMaximised);
        EXPECT_EQ(frame_.minimumSize(), QSize(1000, 698));
        EXPECT_TRUE(sensor_->isVisible() && playlist_->isVisible() && map_->isVisible());
        EXPECT_TRUE(backdrop_->isVisible());
        EXPECT_FALSE(control_->isVisible());
        EXPECT_EQ(Panels(), docked);
    }
    EXPECT_EQ(relayouts_, 3);
}

TEST_F(FullScreenRig, APanelHiddenBeforeStaysHiddenAfter) {
    playlist_->hide();
    fullScreen_->Set(1, 0);
    fullScreen_->Leave();
    EXPECT_TRUE(sensor_->isVisible() && map_->isVisible());
    EXPECT_FALSE(playlist_->isVisible());
}

TEST_F(FullScreenRig, LeavingWhenNotFullScreenLeavesTheWindowWhereTheUserHasIt) {
    fullScreen_->Set(1, 0);
    fullScreen_->Leave();
    // The user restores and moves the window since; a later leave (the
    // report's, a failed open's) must not bring back the old rectangle.
    const QRect moved(300, 120, 1000, 698);
    frame_.setGeometry(moved);
    fullScreen_->Leave();
    EXPECT_EQ(frame_.geometry(), moved);
    fullScreen_->Set(0, 0);
    EXPECT_EQ(frame_.geometry(), moved);
    hasPlayer_ = false;
    fullScreen_->Set(0, 0);
    EXPECT_EQ(frame_.geometry(), moved);
    EXPECT_EQ(relayouts_, 1);
}

TEST_F(FullScreenRig, WithoutAPlayerNothingGoesFullScreen) {
    hasPlayer_ = false;
    fullScreen_->Set(1, 0);
    EXPECT_FALSE(fullScreen_->active());
    EXPECT_EQ(video_->fullScreenFlag(), 0) << "the next double click would only leave";
    EXPECT_EQ(frame_.geometry(), kMaximised);
    EXPECT_TRUE(playlist_->isVisible());
    ASSERT_FALSE(engineModes_.empty());
    EXPECT_EQ(engineModes_.back(), std::make_pair(false, 1));
}

TEST_F(FullScreenRig, ASecondWayInKeepsTheRectangleToComeBackTo) {
    fullScreen_->Set(1, 0);
    fullScreen_->Set(1, 0);
    fullScreen_->Set(0, 0);
    EXPECT_EQ(frame_.geometry(), kMaximised);
    EXPECT_TRUE(playlist_->isVisible());
}

TEST_F(FullScreenRig, OnlyTheFirstVideoWindowGoesFullScreenOnTheNearestMonitor) {
    fullScreen_->Set(1, 1);
    EXPECT_FALSE(fullScreen_->active());
    EXPECT_EQ(fullScreen_->monitor(), QRect(0, 0, 1920, 1080));
}

}  // namespace
}  // namespace lkv
