// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/ViewFullScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/video/MovieWndDlg.h"
#include "panels/docking/CSlideSon.h"
#include "platform/screen/ScreenInfo.h"
#include "platform/stacking/WindowStacking.h"

namespace lkv {

// The minimum size is kept because Enter clears the frame's own and Restore has to set it again.
ViewFullScreen::ViewFullScreen(const FullScreenWidgets& widgets, FullScreenHooks hooks, const ScreenInfo* screens,
                               QSize minimum)
    : frame_(widgets.frame),
      videoWindow_(widgets.videoWindow),
      videoBackdrop_(widgets.videoBackdrop),
      controlPanel_(widgets.controlPanel),
      hooks_(std::move(hooks)),
      screens_(screens),
      minimum_(minimum) {
    // An entry may be null; Enter and Restore skip it.
    for (std::size_t i = 0; i < dockedPanels_.size(); ++i) dockedPanels_[i] = widgets.dockedPanels[i];
}

// Given screens take precedence over Qt's. If Qt finds no screen at the frame's centre, the
// rectangle found earlier stays in use.
void ViewFullScreen::FindMonitor() {
    if (!frame_) return;
    const QRect frame = frame_->frameGeometry();
    if (screens_)
        fullScreenMonitor_ = screens_->MonitorFor(frame).rect;
    else if (const QScreen* s = QGuiApplication::screenAt(frame.center()))
        fullScreenMonitor_ = s->geometry();
}

// A slot other than 0 only refreshes the monitor rectangle. Asking for full screen without a
// player goes to Restore, so the flag set at the end can differ from the request.
void ViewFullScreen::Set(int on, int slot) {
    FindMonitor();
    if (slot != 0 || !frame_ || !videoWindow_) return;
    const bool withPlayer = hooks_.hasPlayer && hooks_.hasPlayer();
    if (hooks_.setEngineMode) hooks_.setEngineMode(withPlayer, on);
    if (withPlayer && on)
        Enter();
    else
        Restore();
    // What the window really is: the next double click then goes the other way.
    videoWindow_->SetFullScreenFlag(active_ ? 1 : 0);
    videoWindow_->update();
}

void ViewFullScreen::Leave() {
    if (active_) Set(0, 0);
}

void ViewFullScreen::Enter() {
    if (controlPanel_ && hooks_.placeControlPanel) hooks_.placeControlPanel(fullScreenMonitor_);
    // A second request while full screen keeps the rectangle to come back to.
    if (!active_) {
        savedFrameRect_ = frame_->geometry();
        for (std::size_t i = 0; i < dockedPanels_.size(); ++i) {
            QWidget* panel = dockedPanels_[i];
            // Noted before hiding, so that Restore brings back only the panels that were open.
            panelsVisibleBeforeFullScreen_[i] = panel && panel->isVisible();
            if (panel) panel->hide();
        }
        active_ = true;
    }
    if (videoBackdrop_) videoBackdrop_->hide();
    // With the minimum still set, a monitor smaller than it could not be matched exactly.
    frame_->setMinimumSize(0, 0);
    frame_->setGeometry(fullScreenMonitor_);
    frame_->showFullScreen();
    frame_->raise();
    // Only the monitor's size is used here: on a monitor that starts at x = 1920 the frame moves
    // there, but the picture still starts at 0.
    videoWindow_->setGeometry(0, 0, fullScreenMonitor_.width(), fullScreenMonitor_.height());
    videoWindow_->raise();
}

void ViewFullScreen::Restore() {
    if (controlPanel_) controlPanel_->hide();
    // Out of a full screen that never began there is nothing to give back:
    // the window stays where the user has it.
    if (!active_) return;
    // Cleared before the hook below runs, so a Leave called from there does nothing.
    active_ = false;
    if (frame_->isFullScreen()) frame_->showNormal();
    // Set once the frame is out of full screen, so that the rectangle applies to the normal
    // window. The minimum comes after it and widens the frame if the saved rectangle is smaller.
    frame_->setGeometry(savedFrameRect_);
    frame_->setMinimumSize(minimum_);
    if (hooks_.relayout) hooks_.relayout();
    if (videoBackdrop_) videoBackdrop_->show();
    for (std::size_t i = 0; i < dockedPanels_.size(); ++i) {
        QWidget* panel = dockedPanels_[i];
        if (!panel || !panelsVisibleBeforeFullScreen_[i]) continue;
        panel->show();
        // The frame has its old place again by now, so a docked panel can line up with it.
        if (auto* docked = qobject_cast<CSlideSon*>(panel)) docked->Follow();
        StackAbove(panel, frame_);
        panelsVisibleBeforeFullScreen_[i] = false;
    }
}

// Shows the panel where it already is; its place was set through the hook in Enter.
void ViewFullScreen::RevealControlPanel() {
    if (!controlPanel_ || !frame_) return;
    controlPanel_->show();
    // Above the full-screen frame, never behind the picture.
    StackAbove(controlPanel_, frame_);
    controlPanel_->raise();
}

}  // namespace lkv
