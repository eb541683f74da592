// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view's side of the playback controller: its displays (both
// slider sets, the read-outs, the buttons, the G-sensor graph, the two map
// hosts, message boxes), its two timers and the screen saver.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/view/playback/PlaybackController.h"
#include "app/view/playback/PlaybackPorts.h"
#include "platform/screensaver/ScreenSaverControl.h"

namespace lkv {

class CSliderCtrlEx;
class CStaticEx;
class MapFrameBase;
class MapDlg;
class PlaybackControlDialog;
class SensorDlg;

// The widgets playback drives, borrowed from the main view: each slider on
// the view and its twin on the control panel, the read-outs, the play and
// pause buttons, the G-sensor panel and the two map panels. Any may be
// missing; what is missing is not shown.
struct PlaybackWidgets {
    struct Sliders {
        QPointer<CSliderCtrlEx> view;
        QPointer<CSliderCtrlEx> panel;
    };
    Sliders position, volume, rate, brightness;
    QPointer<CStaticEx> speedText, panelSpeedText, rateText, timeText, panelTimeText;
    QPointer<QWidget> speedDial;  // the picture the speedometer's needle is drawn on
    QPointer<QWidget> playButton, pauseButton, panelPlayButton, panelPauseButton;
    QPointer<PlaybackControlDialog> controlPanel;  // its rate text
    QPointer<SensorDlg> sensorPanel;
    QPointer<MapFrameBase> mapPanel, bigMapPanel;
    QPointer<QWidget> frame;  // the screen saver names this window
    std::function<void(ids::StringId)> showMessage;
    std::function<void(ids::StringId, const QString& file)> showFileMessage;  // the box, naming a file
    std::function<void()> leaveFullScreen;
    std::function<void()> takeFocus;
};

class ViewPlaybackPorts final : public QObject, public PlaybackDisplays, public PlaybackTimers, public ScreenSaver {
  public:
    // onTick and onKeepAlive run when the timers fire.
    ViewPlaybackPorts(PlaybackWidgets widgets, std::function<void()> onTick, std::function<void()> onKeepAlive);

    // Which of playback's sliders sender is; none for any other sender.
    std::optional<PlaybackSlider> SliderOf(const void* sender) const;

    // PlaybackDisplays
    void SetPositionRange(int maximum) override;
    void SetPositionSliders(int position) override;
    void SetVolumeSliders(int position) override;
    void SetRateSliders(int position) override;
    void SetBrightnessSliders(int position) override;
    void SetSpeedText(std::string_view text) override;
    void SetRateText(std::string_view text) override;
    void SetSpeedNeedle(int shown) override;
    void SetTimeText(std::string_view text) override;
    void ShowMuted(bool muted) override;
    void ShowPlayingButtons(bool playing) override;
    void ResetGraph() override;
    void AddGraphSample(const GSensorSample& sample) override;
    void SetGraphCursor(int percent) override;
    void SetGraphReadouts(float x, float y, float z) override;
    void SetMapFixCount(MapHost host, int count) override;
    int CheckMapReady(MapHost host) override;
    bool SendDrivePath(MapHost host, const std::string& path, const std::string& markers) override;
    bool ShowMapPosition(MapHost host, const GpsTrackPoint& fix) override;
    void ShowMapNotice(MapHost host, bool show) override;
    void ShowMessage(ids::StringId id) override;
    void ShowFileMessage(ids::StringId id, const std::filesystem::path& file) override;
    void LeaveFullScreen() override;
    void TakeFocus() override;

    // PlaybackTimers
    void StartTick(int periodMs) override { tick_.start(periodMs); }
    void StopTick() override { tick_.stop(); }
    bool TickRunning() const override { return tick_.isActive(); }
    void StartKeepAlive(int periodMs) override { keepAlive_.start(periodMs); }
    void StopKeepAlive() override { keepAlive_.stop(); }

    // ScreenSaver
    int TimeoutSeconds() override { return screenSaver_.TimeoutSeconds(); }
    void ResetIdle() override { screenSaver_.ResetIdle(); }
    bool Inhibit(bool on) override { return screenSaver_.Inhibit(on); }

  private:
    MapDlg* Host(MapHost host) const;

    PlaybackWidgets w_;
    QTimer tick_;
    QTimer keepAlive_;
    ScreenSaverControl screenSaver_;
};

}  // namespace lkv
