#include "app/view/ViewPlaybackPorts.h"

#include <QGuiApplication>

#include "app/control/ControlPanelTable.h"
#include "app/control/PlaybackControlDialog.h"
#include "app/view/CChildView.h"
#include "app/view/ViewControls.h"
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

using namespace view;

// The view's slider and the control panel's twin of it.
constexpr std::pair<int, int> kPosition{kPositionSlider, 23011}, kVolume{kVolumeSlider, 23012},
    kRate{kRateSlider, 23013}, kBrightness{kBrightnessSlider, 23021};

CSliderCtrlEx* Slider(QWidget* w) { return qobject_cast<CSliderCtrlEx*>(w); }

}  // namespace

ViewPlaybackPorts::ViewPlaybackPorts(CChildView& view, std::function<void()> onTick, std::function<void()> onKeepAlive)
    : view_(view) {
    connect(&tick_, &QTimer::timeout, this, [onTick = std::move(onTick)] { onTick(); });
    connect(&keepAlive_, &QTimer::timeout, this, [onKeepAlive = std::move(onKeepAlive)] { onKeepAlive(); });
    // The portal names windows by their X11 id; elsewhere it gets none.
    screenSaver_.SetWindowIdentifier([this] {
        QWidget* frame = view_.window();
        if (!frame || QGuiApplication::platformName() != QLatin1String("xcb")) return QString();
        return X11WindowIdentifier(frame->winId());
    });
}

namespace {

void ForBoth(CChildView& view, std::pair<int, int> ids, const std::function<void(CSliderCtrlEx&)>& apply) {
    if (CSliderCtrlEx* s = Slider(view.Control(ids.first))) apply(*s);
    if (view.controlPanel())
        if (CSliderCtrlEx* s = Slider(view.controlPanel()->Control(ids.second))) apply(*s);
}

}  // namespace

void ViewPlaybackPorts::SetPositionRange(int maximum) {
    ForBoth(view_, kPosition, [maximum](CSliderCtrlEx& s) { s.SetRangeMax(maximum); });
}

void ViewPlaybackPorts::SetPositionSliders(int position) {
    // The thumb the user holds stays under the pointer.
    ForBoth(view_, kPosition, [position](CSliderCtrlEx& s) {
        if (!s.pressed()) s.SetPos(position);
    });
}

void ViewPlaybackPorts::SetVolumeSliders(int position) {
    ForBoth(view_, kVolume, [position](CSliderCtrlEx& s) { s.SetPos(position); });
}

void ViewPlaybackPorts::SetRateSliders(int position) {
    ForBoth(view_, kRate, [position](CSliderCtrlEx& s) { s.SetPos(position); });
}

void ViewPlaybackPorts::SetBrightnessSliders(int position) {
    ForBoth(view_, kBrightness, [position](CSliderCtrlEx& s) { s.SetPos(position); });
}

void ViewPlaybackPorts::SetSpeedText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (auto* s = qobject_cast<CStaticEx*>(view_.Control(kSpeedText))) s->SetText(shown);
    if (view_.controlPanel())
        if (auto* s = qobject_cast<CStaticEx*>(view_.controlPanel()->Control(23014))) s->SetText(shown);
}

void ViewPlaybackPorts::SetRateText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (auto* s = qobject_cast<CStaticEx*>(view_.Control(kRateText))) s->SetText(shown);
    if (view_.controlPanel()) view_.controlPanel()->ShowRateText(shown);
}

void ViewPlaybackPorts::SetSpeedNeedle(int shown) {
    if (QWidget* picture = view_.Control(kRightBorderUpper))
        if (auto* gauge = picture->findChild<SpeedGauge*>()) gauge->SetSpeed(shown);
}

void ViewPlaybackPorts::SetTimeText(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (auto* s = qobject_cast<CStaticEx*>(view_.Control(kTimeText))) s->SetText(shown);
    if (view_.controlPanel())
        if (auto* s = qobject_cast<CStaticEx*>(view_.controlPanel()->Control(kPanelTimeText))) s->SetText(shown);
}

void ViewPlaybackPorts::ShowMuted(bool muted) {
    ForBoth(view_, kVolume, [muted](CSliderCtrlEx& s) { s.SetDimmed(muted); });
}

void ViewPlaybackPorts::ShowPlayingButtons(bool playing) {
    const auto swap = [playing](QWidget* play, QWidget* pause) {
        if (play) play->setVisible(!playing);
        if (pause) pause->setVisible(playing);
    };
    swap(view_.Control(20008), view_.Control(kPauseButton));
    if (view_.controlPanel()) swap(view_.controlPanel()->Control(23004), view_.controlPanel()->Control(23005));
}

void ViewPlaybackPorts::ResetGraph() {
    if (view_.sensorPanel()) view_.sensorPanel()->ResetTrace();
}

void ViewPlaybackPorts::AddGraphSample(const GSensorSample& sample) {
    if (SensorDlg* sensor = view_.sensorPanel(); sensor && sensor->graph()) sensor->AddSample(sample);
}

void ViewPlaybackPorts::SetGraphCursor(int percent) {
    if (view_.sensorPanel()) view_.sensorPanel()->ShowCursor(percent);
}

void ViewPlaybackPorts::SetGraphReadouts(float x, float y, float z) {
    if (view_.sensorPanel()) view_.sensorPanel()->ShowReadouts(x, y, z);
}

MapDlg* ViewPlaybackPorts::Host(MapHost host) const {
    if (host == MapHost::kDocked) return view_.mapPanel() ? view_.mapPanel()->host() : nullptr;
    return view_.bigMapPanel() ? view_.bigMapPanel()->host() : nullptr;
}

void ViewPlaybackPorts::SetMapFixCount(MapHost host, int count) {
    if (MapDlg* map = Host(host)) {
        map->SetFixCount(count);
        if (CSliderCtrlEx* s = Slider(view_.Control(kPositionSlider))) map->SetSliderMaximum(s->rangeMax());
        map->ForgetDelivery();
    }
}

int ViewPlaybackPorts::CheckMapReady(MapHost host) {
    MapDlg* map = Host(host);
    return map ? map->CheckPageReady() : -1;
}

bool ViewPlaybackPorts::SendDrivePath(MapHost host, const std::string& path, const std::string& markers) {
    MapDlg* map = Host(host);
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
    view_.ShowStringMessage(id);
}

void ViewPlaybackPorts::LeaveFullScreen() { view_.SetFullScreen(0, 0); }

void ViewPlaybackPorts::TakeFocus() { view_.setFocus(); }

}  // namespace lkv
