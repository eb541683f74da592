// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-screen control panel: the playback buttons and sliders at the
// bottom of the monitor the picture fills. It never acts on playback itself:
// buttons send the main view its commands, sliders report to it as if the
// main view's own slider had moved.

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <array>
#include <functional>

#include "platform/messages/ReleasedKeyAction.h"
#include "platform/LanguageIds.h"
#include "skin/controls/SkinControlTable.h"
#include "platform/MessageIds.h"
#include "platform/messages/WindowMessage.h"

namespace lkv {

class CStaticEx;

class PlaybackControlDialog : public QDialog {
    Q_OBJECT
  public:
    enum ViewSlider { kPosition, kVolume, kRate, kBrightness };

    PlaybackControlDialog(QObject* view, QWidget* parent = nullptr);

    // Builds the controls from the skin; does nothing without one.
    void Build(const SkinSource* skin, LanguageId language, QSize primaryScreen);
    void SetViewSlider(ViewSlider which, QObject* slider) { viewSliders_[which] = slider; }
    void PlaceForFullScreen(const QRect& monitor);
    void ShowSpeedNumber(int number);
    void ShowRateText(const QString& text);

    QWidget* Control(int id) const { return built_.Find(id); }
    int speedNumber() const { return speedNumber_; }
    bool hideTimerActive() const { return hideTimer_.isActive(); }
    int hideTimerInterval() const { return hideTimer_.interval(); }
    // The auto-hide tick, with the cursor's screen y.
    void HideTick(int cursorY);
    // Where the cursor is; tests put it where they need it.
    std::function<int()> cursorY;
    // Escape while a player is full screen.
    std::function<void()> onLeaveFullScreen;

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    SpaceToggleKey space_;
    void OnCommand(int id);
    void OnSlider(const WindowMessage& message);
    void RestartHideTimer();
    void SendCommandToView(cmd::CommandId command);

    QPointer<QObject> view_;
    std::array<QPointer<QObject>, 4> viewSliders_;
    BuiltControls built_;
    QTimer hideTimer_;
    QRect monitor_;
    int speedNumber_ = -1;
};

}  // namespace lkv
