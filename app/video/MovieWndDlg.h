// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window the engine presents a slot's pictures in. It paints only while
// the engine does not (black), turns a double click into the full-screen
// switch, shows the control panel at the bottom of a full-screen picture and
// leaves full screen on Escape.

#include <QWidget>

#include <cstdint>
#include <optional>

#include "app/video/PictureZoomControl.h"

class QLabel;
class QTimer;

namespace lkv {

class VideoWindowOwner;

// Rules of the video window, kept apart from the widget.
namespace video {
// fullScreenState's high 16 bits: the slot shown full screen, if any.
std::optional<int> FullScreenSlot(std::uint32_t state);
bool MaySwitchFullScreen(int slot, bool hasPlayer, bool playerVisible, int fullScreenFlag);
}  // namespace video

class MovieWndDlg : public QWidget {
    Q_OBJECT
  public:
    // '+', '=', '-' and '0' zoom the picture; false for any other key, or
    // when nothing plays.
    bool ZoomKey(int key);
    explicit MovieWndDlg(QWidget* parent = nullptr);

    void SetOwner(VideoWindowOwner* owner, int slot);
    int slot() const { return slot_; }
    int fullScreenFlag() const { return fullScreenFlag_; }
    void SetFullScreenFlag(int flag) { fullScreenFlag_ = flag; }
    // What a double click does: into full screen or back, when the window may
    // switch; true when it did.
    bool ToggleFullScreen();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    // Zoom and pan go to the engine's player on this slot; the factor shows
    // briefly over the picture.
    void SyncZoom();
    void ApplyZoom();

    video::PictureZoomControl zoom_;
    QLabel* zoomText_ = nullptr;
    QTimer* zoomTextTimer_ = nullptr;
    VideoWindowOwner* owner_ = nullptr;
    int slot_ = -1;
    int fullScreenFlag_ = 0;
};

}  // namespace lkv
