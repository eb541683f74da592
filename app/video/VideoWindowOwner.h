// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a video window asks of the main view that owns it.

class QWidget;

namespace lkv {

class VideoWindowOwner {
  public:
    virtual ~VideoWindowOwner() = default;
    virtual bool HasPlayer() const = 0;
    // The engine has started presenting the open recording.
    virtual bool PlayerVisible() const = 0;
    virtual void SetFullScreen(int on, int slot) = 0;
    // Height of the monitor the picture fills in full screen.
    virtual int FullScreenMonitorHeight() const = 0;
    // Shows the full-screen control panel above the given video window.
    virtual void RevealControlPanel(QWidget* videoWindow) = 0;
};

}  // namespace lkv
