// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Full screen of the picture window: the main window over the whole monitor
// showing only the picture, and back to exactly the window and docked panels
// it left. Owns what it needs to come back; borrows the widgets it drives.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>

namespace lkv {

class MovieWndDlg;
class ScreenInfo;

struct FullScreenWidgets {
    QWidget* frame = nullptr;  // the main window
    MovieWndDlg* videoWindow = nullptr;
    QWidget* videoBackdrop = nullptr;
    QWidget* controlPanel = nullptr;  // the floating control panel of full screen
    std::array<QWidget*, 3> dockedPanels{};
};

// What full screen asks of the view and the engine.
struct FullScreenHooks {
    std::function<bool()> hasPlayer;
    // The engine's full-screen mode; withPlayer false only clears it.
    std::function<void(bool withPlayer, int on)> setEngineMode;
    std::function<void(const QRect& monitor)> placeControlPanel;
    std::function<void()> relayout;  // lays the view out at the frame's size
};

class ViewFullScreen {
  public:
    // screens may be null (the desktop's own screens); minimum is the main
    // window's minimum size, given back when full screen ends.
    ViewFullScreen(const FullScreenWidgets& widgets, FullScreenHooks hooks, const ScreenInfo* screens,
                   QSize minimum);

    // Into (on 1) or out of (on 0) full screen for the video window of slot.
    void Set(int on, int slot);
    // Out of full screen; does nothing unless the window is full screen.
    void Leave();
    // The control panel above the full-screen picture.
    void RevealControlPanel();

    bool active() const { return active_; }
    const QRect& monitor() const { return fullScreenMonitor_; }

  private:
    void Enter();
    void Restore();
    void FindMonitor();

    QPointer<QWidget> frame_;
    QPointer<MovieWndDlg> videoWindow_;
    QPointer<QWidget> videoBackdrop_;
    QPointer<QWidget> controlPanel_;
    std::array<QPointer<QWidget>, 3> dockedPanels_;
    FullScreenHooks hooks_;
    const ScreenInfo* screens_ = nullptr;
    QSize minimum_;

    bool active_ = false;
    QRect savedFrameRect_;
    QRect fullScreenMonitor_;
    std::array<bool, 3> panelsVisibleBeforeFullScreen_{};
};

}  // namespace lkv
