// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trip's moments on the screen: event and I/O marks on both position
// sliders, the event jumps across the trip's recordings, and saving a clip
// with its dialog, its progress and its boxes. Follows the playing recording
// on a short timer.

#include "ClipDialog.h"
#include "TripFiguresText.h"
#include "TripFinder.h"
#include "TripMoments.h"
#include "TripPath.h"

#include "app/view/playback/PlaybackPorts.h"
#include "app/view/playback/PlayerKeyCommands.h"
#include "media/SpeedUnit.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace lkv {

class C2DPushGraph;
class CSliderCtrlEx;
class ViewPlayback;

struct MomentWidgets {
    QWidget* view = nullptr;  // the parent of the dialogs
    ViewPlayback* playing = nullptr;
    QPointer<CSliderCtrlEx> positionSlider, panelPositionSlider;
    QPointer<C2DPushGraph> graph;
    ClipTexts text;
    std::function<void(const QString&)> showMessage;
    double thresholdG = 0.3;
    // The unit of the burned-in speed; km/h when unset.
    std::function<SpeedUnit()> speedUnit{};
    // The trip's path to map host 0 (docked) or 1 (enlarged); true when it took it.
    std::function<bool(std::size_t host, const TripPathTexts&)> sendTripPath;
    // The playing trip's figures under the docked map; empty for none.
    std::function<void(const QString&)> showTripLine;
};

// Also tells the playback controller which recording follows on in the trip.
class ViewMoments final : public QObject, public MomentCommands, public TripSuccession {
  public:
    explicit ViewMoments(MomentWidgets widgets);
    ~ViewMoments() override;

    // MomentCommands
    void PreviousEvent() override;
    void NextEvent() override;
    void MarkIn() override;
    void MarkOut() override;
    void SaveClip() override;

    // TripSuccession
    std::optional<std::string> FollowingRecording(const std::string& name) override;

    const TripMoments& moments() const { return moments_; }
    // Brings the trip and the marks up to the playing recording now.
    void Follow();
    // The figures of the trip the playlist row belongs to; empty when the
    // row stands in no trip of two or more recordings.
    QString RowTip(int row);
    const TripPathDelivery& tripPath() const { return tripPath_; }

  private:
    void JumpTo(const std::optional<MomentTarget>& target);
    void ShowMarks();
    void ShowTrip();
    TripSummary Summarise(std::span<const MomentRecording> trip);
    SpeedUnit Unit() const;
    std::optional<std::int64_t> TripClock() const;
    double Position() const;

    MomentWidgets w_;
    TripFinder finder_;
    TripMoments moments_;
    std::string followedName_;
    TripPathDelivery tripPath_;
    std::optional<SpeedUnit> lineUnit_;  // of the line last shown
    QTimer follow_;
};

// The GSensorEvents threshold from the settings, the default when unset or unusable.
class SettingsStore;
double EventThresholdFromSettings(const SettingsStore* settings);

}  // namespace lkv
