// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/ViewPlaybackPorts.h"

#include <QGuiApplication>

#include "app/control/PlaybackControlDialog.h"
#include "app/view/widgets/SpeedGauge.h"
#include "map/MapBGDlg.h"
#include "map/MapDlg.h"
#include "map/MapScript.h"
#include "panels/graph/C2DPushGraph.h"
#include "panels/sensor/SensorDlg.h"
#include "platform/messages/DebugChannel.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"

namespace lkv {
namespace {

// Turns the playback controller's requests into calls on the view's widgets, writing the sliders
// and several read-outs twice: on the view and on the full-screen control panel. Widgets are held
// in guarded pointers and tested at use, so one that was not given or has since been destroyed is
// skipped. Map requests go through Host, which picks the docked or the big map. Texts arrive as
// UTF-8 and are converted once for both places.
void ForBoth(const PlaybackWidgets::Sliders& sliders, const std::function<void(CSliderCtrlEx&)>& apply) {
    if (sliders.view) apply(*sliders.view);
    if (sliders.panel) apply(*sliders.panel);
}

}  // namespace

ViewPlaybackPorts::ViewPlaybackPorts(PlaybackWidgets widgets, std::function<void()> onTick,
                                     std::function<void()> onKeepAlive)
    : w_(std::move(widgets)) {
    // The timers stay idle until StartTick or StartKeepAlive, so the callbacks may refer to
    // objects that are built after this one.
    connect(&tick_, &QTimer::timeout, this, [onTick = std::move(onTick)] { onTick(); });
    connect(&keepAlive_, &QTimer::timeout, this, [onKeepAlive = std::move(onKeepAlive)] { onKeepAlive(); });
    // The portal names windows by their X11 id; elsewhere it gets none.
    screenSaver_.SetWindowIdentifier([frame = w_.frame] {
        // Tested when the identifier is asked for, not at construction. The captured frame is a
        // QPointer, so a destroyed window gives an empty identifier; winId() creates the native
        // window if there is none yet.
        if (!frame || QGuiApplication::platformName() != QLatin1String("xcb")) return QString();
        return X11WindowIdentifier(frame->winId());
    });
}

std::optional<PlaybackSlider> ViewPlaybackPorts::SliderOf(const void* sender) const {
    if (!sender) return std::nullopt;
    // Only the view's slider of each pair is compared, so a control panel slider has to be
    // reported under its twin's address to be recognised.
    const std::pair<const PlaybackWidgets::Sliders&, PlaybackSlider> sliders[] = {
        {w_.position, PlaybackSlider::kPosition},
        {w_.volume, PlaybackSlider::kVolume},
        {w_.rate, PlaybackSlider::kRate},
        {w_.brightness, PlaybackSlider::kBrightness}};
    // The match is on bare addresses. A base class part can lie at another address than the whole
    // object, so the slider is converted to QObject first, and sender must have been made from a
    // QObject pointer too.
    for (const auto& [pair, slider] : sliders)
        if (pair.view && sender == static_cast<const QObject*>(pair.view.data())) return slider;
    return std::nullopt;
}

void ViewPlaybackPorts::SetPositionRange(int maximum) {
    ForBoth(w_.position, [maximum](CSliderCtrlEx& s) { s.SetRangeMax(maximum); });
}

void ViewPlaybackPorts::SetPositionSliders(int position) {
    // The thumb the user holds stays under the pointer.
    ForBoth(w_.position, [position](CSliderCtrlEx& s) {
        // Tested per slider: while one thumb is held, its twin still follows playback.
        if (!s.pressed()) s.SetPos(position);
    });
}

void ViewPlaybackPorts::SetVolumeSliders(int position) {
    ForBoth(w_.volume, [position](CSliderCtrlEx& s) { s.SetPos(position); });
}

void ViewPlaybackPorts::SetRateSliders(int position) {
    ForBoth(w_.rate, [position](CSliderCtrlEx& s) { s.SetPos(position); });
}

void ViewPlaybackPorts::SetBrightnessSliders(int position) {
    ForBoth(w_.brightness, [position](CSliderCtrlEx& s) { s.SetPos(position); });
}

void ViewPlaybackPorts::SetSpeedText(std::string_view text) {
    // A string_view need not end in a null character, so its length is passed along.
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (w_.speedText) w_.speedText->SetText(shown);
    if (w_.panelSpeedText) w_.panelSpeedText->SetText(shown);
}

void ViewPlaybackPorts::SetRateText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (w_.rateText) w_.rateText->SetText(shown);
    if (w_.controlPanel) w_.controlPanel->ShowRateText(shown);
}

void ViewPlaybackPorts::SetSpeedNeedle(int shown) {
    // The needle belongs to a SpeedGauge somewhere among the dial's children. It is looked up on
    // each call, so nothing happens until one exists.
    if (w_.speedDial)
        if (auto* gauge = w_.speedDial->findChild<SpeedGauge*>()) gauge->SetSpeed(shown);
}

void ViewPlaybackPorts::SetTimeText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (w_.timeText) w_.timeText->SetText(shown);
    if (w_.panelTimeText) w_.panelTimeText->SetText(shown);
}

void ViewPlaybackPorts::ShowMuted(bool muted) {
    ForBoth(w_.volume, [muted](CSliderCtrlEx& s) { s.SetDimmed(muted); });
}

void ViewPlaybackPorts::ShowPlayingButtons(bool playing) {
    // Keeps the two buttons of a pair opposite: with playing true, play is hidden and pause shown.
    // Both sets are updated, so the control panel is already right when it appears.
    const auto swap = [playing](QWidget* play, QWidget* pause) {
        if (play) play->setVisible(!playing);
        if (pause) pause->setVisible(playing);
    };
    swap(w_.playButton, w_.pauseButton);
    swap(w_.panelPlayButton, w_.panelPauseButton);
}

void ViewPlaybackPorts::ResetGraph() {
    if (w_.sensorPanel) w_.sensorPanel->ResetTrace();
}

void ViewPlaybackPorts::AddGraphSample(const GSensorSample& sample) {
    // A panel without a graph drops the sample.
    if (w_.sensorPanel && w_.sensorPanel->graph()) w_.sensorPanel->AddSample(sample);
}

void ViewPlaybackPorts::SetGraphCursor(int percent) {
    if (w_.sensorPanel) w_.sensorPanel->ShowCursor(percent);
}

void ViewPlaybackPorts::SetGraphReadouts(float x, float y, float z) {
    if (w_.sensorPanel) w_.sensorPanel->ShowReadouts(x, y, z);
}

MapDlg* ViewPlaybackPorts::Host(MapHost host) const {
    // Any host other than kDocked means the big map. The result is null when the panel is missing
    // or has no map itself, so callers test it once.
    const QPointer<MapFrameBase>& frame = host == MapHost::kDocked ? w_.mapPanel : w_.bigMapPanel;
    return frame ? frame->host() : nullptr;
}

void ViewPlaybackPorts::SetMapFixCount(MapHost host, int count) {
    if (MapDlg* map = Host(host)) {
        map->SetFixCount(count);
        // The maximum is read back from the view's slider, so SetPositionRange has to run for a
        // new recording before this; otherwise the map gets the previous range.
        if (w_.position.view) map->SetSliderMaximum(w_.position.view->rangeMax());
        map->ForgetDelivery();
    }
}

int ViewPlaybackPorts::CheckMapReady(MapHost host) {
    MapDlg* map = Host(host);
    // A missing map answers -1 in place of a page state.
    return map ? map->CheckPageReady() : -1;
}

bool ViewPlaybackPorts::SendDrivePath(MapHost host, const std::string& path, const std::string& markers) {
    MapDlg* map = Host(host);
    // Only an answer of 1 counts as sent; a missing map or any other answer gives false.
    return map && map->SendDrivePath(path, markers) == 1;
}

bool ViewPlaybackPorts::ShowMapPosition(MapHost host, const GpsTrackPoint& fix) {
    MapDlg* map = Host(host);
    return map && map->ShowPosition(fix);
}

void ViewPlaybackPorts::ShowMapNotice(MapHost host, bool show) {
    if (MapDlg* map = Host(host)) map->ExecuteScript(show ? kShowNoticeTrue : kShowNoticeFalse);
}

void ViewPlaybackPorts::ShowMessage(ids::StringId id) {
    // Written before the box waits for its answer.
    DebugLine("message box " + std::to_string(id));
    if (w_.showMessage) w_.showMessage(id);
}

void ViewPlaybackPorts::ShowFileMessage(ids::StringId id, const std::filesystem::path& file) {
    // The log gets the file name's own bytes, while the box gets it decoded as UTF-8, where bytes
    // that do not fit are replaced.
    DebugLine("message box " + std::to_string(id) + ": " + file.native());
    // Shown as well as a name in other bytes than UTF-8 can be.
    if (w_.showFileMessage) w_.showFileMessage(id, QString::fromStdString(file.native()));
}

void ViewPlaybackPorts::LeaveFullScreen() {
    if (w_.leaveFullScreen) w_.leaveFullScreen();
}

void ViewPlaybackPorts::TakeFocus() {
    if (w_.takeFocus) w_.takeFocus();
}

}  // namespace lkv
