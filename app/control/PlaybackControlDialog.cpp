// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/control/PlaybackControlDialog.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>

#include "app/control/ControlPanelTable.h"
#include "app/video/MovieWndDlg.h"
#include "app/view/layout/ControlPanelPlacement.h"
#include "app/view/ViewControls.h"
#include "app/view/playback/PlaybackRules.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/messages/PlayerKeys.h"
#include "player/Player.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/store/UiText.h"

namespace lkv {

// Runs the floating control panel and turns what happens on it into messages for the main view.
// Child controls report through event, which passes clicks to OnCommand and slider moves to
// OnSlider; both send on to view_. Showing the panel, moving the mouse over it or using a button
// restarts the hide timer, and HideTick decides whether the panel goes. Build must run before the
// controls can show anything, and SetViewSlider before slider moves get through.
PlaybackControlDialog::PlaybackControlDialog(QObject* view, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), view_(view) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    hideTimer_.setInterval(view::kControlPanelHideMs);
    connect(&hideTimer_, &QTimer::timeout, this, [this] { HideTick(cursorY ? cursorY() : QCursor::pos().y()); });
}

void PlaybackControlDialog::Build(const SkinSource* skin, LanguageId language, QSize primaryScreen) {
    if (!skin) return;
    const Rect own = skin->GetRect(kControlPanelSkin, Rect());
    const view::Point origin =
        view::ControlPanelStartOrigin(view::SizeOf(own), {primaryScreen.width(), primaryScreen.height()});
    setGeometry(origin.x, origin.y, own.width(), own.height());
    // Stands in until PlaceForFullScreen names the real monitor, because HideTick measures the
    // cursor against it.
    monitor_ = QRect(QPoint(0, 0), primaryScreen);
    built_ = CreateSkinControls({*skin, this, kControlPanelSkin, this, nullptr,
                                 [language](ids::StringId id) { return LoadUiText(id, language); }},
                                ControlPanelRows());
    // The start values come after CreateSkinControls, since Control finds nothing before built_ is
    // filled.
    StartSlider(Control(kPanelVolume), view::kVolumeStart);
    StartSlider(Control(kPanelRate), view::kRateStart);
    StartSlider(Control(kPanelBrightness), view::kBrightnessStart);
    StartSlider(Control(kPanelPosition), view::kPositionStart);
}

void PlaybackControlDialog::PlaceForFullScreen(const QRect& monitor) {
    monitor_ = monitor;
    // Only the position depends on the monitor; the size given is the one Build took from the
    // skin.
    setGeometry(view::ControlPanelFullScreenRect({width(), height()}, Rect::fromQRect(monitor)).toQRect());
    update();
}

void PlaybackControlDialog::ShowSpeedNumber(int number) {
    speedNumber_ = number;
    // qobject_cast gives null for a missing control, so this is harmless before Build; the number
    // is kept either way.
    if (auto* speed = qobject_cast<CStaticEx*>(Control(kPanelSpeedText))) speed->SetText(QString::fromStdString(playback::SpeedText(number)));
}

void PlaybackControlDialog::ShowRateText(const QString& text) {
    if (auto* rate = qobject_cast<CStaticEx*>(Control(kPanelRateText))) rate->SetText(text);
}

void PlaybackControlDialog::HideTick(int y) {
    // While the cursor keeps the panel up the timer is left running, so the question is asked
    // again at the next tick.
    if (!view::HidesControlPanel(y, Rect::fromQRect(monitor_))) return;
    hideTimer_.stop();
    hide();
}

// Starting a running QTimer begins its interval again, which is what pushes the hiding back.
void PlaybackControlDialog::RestartHideTimer() { hideTimer_.start(); }

bool PlaybackControlDialog::event(QEvent* e) {
    if (MessageEvent* m = MessageEvent::From(e)) {
        const WindowMessage& message = m->message();
        if (message.number == msg::WM_COMMAND) OnCommand(LoWord(message.wParam));
        if (message.number == msg::WM_HSCROLL) OnSlider(message);
        // Every window message ends here, handled or not; only ordinary Qt events go on to
        // QDialog.
        return true;
    }
    return QDialog::event(e);
}

void PlaybackControlDialog::OnCommand(int id) {
    // Ids outside the panel's range neither restart the timer nor reach the view.
    if (id < kPanelFirst || id > kPanelLast) return;
    RestartHideTimer();
    if (const auto command = ViewCommandOf(id)) SendCommandToView(*command);
}

void PlaybackControlDialog::SendCommandToView(cmd::CommandId command) {
    // view_ is a QPointer and turns null when the view is destroyed, so late clicks are dropped.
    if (view_) SendMessage(view_, {msg::WM_COMMAND, WParam(command), 0});
}

void PlaybackControlDialog::OnSlider(const WindowMessage& message) {
    const unsigned code = ScrollCode(message.wParam);
    // The pointer is only compared with the panel's own sliders, never followed.
    const QObject* sender = reinterpret_cast<const QObject*>(message.lParam);
    // Position and volume report only when the drag ends; rate and brightness pass true and also
    // report while the thumb moves.
    const auto reports = [&](int panelId, bool onTrack) {
        return sender == Control(panelId) && (code == msg::SB_ENDSCROLL || (onTrack && code == msg::SB_THUMBTRACK));
    };
    ViewSlider target;
    if (reports(kPanelPosition, false))
        target = kPosition;
    else if (reports(kPanelVolume, false))
        target = kVolume;
    else if (reports(kPanelRate, true))
        target = kRate;
    else if (reports(kPanelBrightness, true))
        target = kBrightness;
    else
        return;
    QObject* viewSlider = viewSliders_[target].data();
    if (!viewSlider || !view_) return;
    // Code and position go through unchanged, but the handle is that of the main view's slider, so
    // the view treats the move as its own.
    SendMessage(view_,
                {msg::WM_HSCROLL, MakeScrollWParam(code, ScrollPosition(message.wParam)), HandleParam(viewSlider)});
}

void PlaybackControlDialog::showEvent(QShowEvent* e) {
    RestartHideTimer();
    QDialog::showEvent(e);
}

void PlaybackControlDialog::mouseMoveEvent(QMouseEvent* e) {
    RestartHideTimer();
    QDialog::mouseMoveEvent(e);
}

void PlaybackControlDialog::keyPressEvent(QKeyEvent* e) {
    // Tested first so that Alt+F4 closes the program and is not taken for a player key.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        SendCommandToView(cmd::kClose);
        return;
    }
    if (ForwardPlayerKey(e->key(), e->modifiers(), e->isAutoRepeat())) return;
    if (space_.Offer(true, e->key(), e->timestamp(), e->isAutoRepeat())) return;
    // Enter and Escape never close the panel.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void PlaybackControlDialog::keyReleaseEvent(QKeyEvent* e) {
    // The space handler sees auto-repeated releases too, so it must come before the check that
    // drops them.
    if (space_.Offer(false, e->key(), e->timestamp(), e->isAutoRepeat())) return;
    if (e->isAutoRepeat()) return;
    if (e->key() == Qt::Key_Escape) {
        // Escape acts on release; the press was swallowed above because QDialog would close the
        // panel on it.
        if (video::FullScreenSlot(FullScreenState().load()) && onLeaveFullScreen) onLeaveFullScreen();
        DebugLine("VK_ESCAPE!!!!!!!!!!!!!!!!");
        return;
    }
    QDialog::keyReleaseEvent(e);
}

// A window manager turns Alt+F4 into a close request: it ends the program.
void PlaybackControlDialog::closeEvent(QCloseEvent* e) {
    // The panel itself never closes. Only a spontaneous request, one from the window system, is
    // passed on; a close() from the program's own code does nothing.
    e->ignore();
    if (e->spontaneous()) SendCommandToView(cmd::kClose);
}

}  // namespace lkv
