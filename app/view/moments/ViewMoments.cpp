// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewMoments.h"

#include "TripFollowing.h"

#include "app/view/ViewPlayback.h"
#include "media/RecordingTime.h"
#include "media/drive/GSensorEvents.h"
#include "platform/messages/DebugChannel.h"
#include "platform/settings/SettingsNames.h"
#include "platform/settings/SettingsStore.h"
#include "panels/graph/C2DPushGraph.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "tools/clip/ClipSave.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QProgressDialog>
#include <QStandardPaths>

#include <atomic>
#include <cmath>
#include <thread>

namespace lkv {

namespace {

// Ties the trip to the player and the screen. A timer calls Follow, which looks up the trip when
// the playing name changes, renews the trip line and map path, then redraws the marks and offers
// any pending path texts. The jump, mark and clip commands call Follow first, so they act on the
// recording playing now and not on the one seen at the last tick. The playback controller asks
// back through FollowingRecording when it needs the next recording of the trip.
constexpr int kFollowPeriodMs = 300;
constexpr std::uint32_t kEventMarkRgb = 0xFF3B30;
constexpr std::uint32_t kInMarkRgb = 0x34C759;
constexpr std::uint32_t kOutMarkRgb = 0xFF9500;

}  // namespace

// Only values strictly between 0 and 16 are taken: "0", "16" or plain words give the default with
// a debug line, while a missing setting gives it silently.
double EventThresholdFromSettings(const SettingsStore* settings) {
    if (settings) {
        if (const auto text = settings->ReadString(settings::kEventsKey, settings::kEventThresholdValue)) {
            bool ok = false;
            const double value = text->toDouble(&ok);  // QString's own parse: '.' whatever the locale
            if (ok && value > 0 && value < 16) return value;
            DebugLine("moments: EventThresholdG \"" + text->toStdString() + "\" unusable, using 0.3");
        }
    }
    return kDefaultEventThresholdG;
}

// finder_ takes its threshold from w_, which holds only because w_ is declared before it: members
// are built in the order of declaration.
ViewMoments::ViewMoments(MomentWidgets widgets) : w_(std::move(widgets)), finder_(w_.thresholdG) {
    follow_.setInterval(kFollowPeriodMs);
    connect(&follow_, &QTimer::timeout, this, &ViewMoments::Follow);
    follow_.start();
    if (w_.playing) w_.playing->playback().SetTripSuccession(this);
}

ViewMoments::~ViewMoments() {
    // Takes back the pointer given in the constructor, so the controller keeps none to a destroyed
    // object. The playing view must therefore still exist here.
    if (w_.playing) w_.playing->playback().SetTripSuccession(nullptr);
}

// current() points into the storage of trip(), so the pointer difference is the recording's index.
// The lookup in the catalogue leaves the followed trip as it is.
std::optional<std::string> ViewMoments::FollowingRecording(const std::string& name) {
    // The trip followed already, or the one found now (the end may come
    // before the follow timer has seen the recording).
    if (const MomentRecording* current = moments_.current(); current && current->name == name)
        return FollowingInTrip(moments_.trip(), std::size_t(current - moments_.trip().data()));
    if (!w_.playing) return std::nullopt;
    const std::optional<TripFinder::Found> found = finder_.TripOf(w_.playing->catalogue(), name);
    return found ? FollowingInTrip(found->trip, found->current) : std::nullopt;
}

void ViewMoments::Follow() {
    if (!w_.playing) return;
    // The playing row's catalogue name.
    const std::string name = w_.playing->playback().HasPlayer() ? w_.playing->playback().CurrentPath() : std::string();
    // The lookup and the event list are costly compared with a tick, so they run only when the
    // name changes, stopping included.
    if (name != followedName_) {
        followedName_ = name;
        std::optional<TripFinder::Found> found;
        if (!name.empty()) found = finder_.TripOf(w_.playing->catalogue(), name);
        if (found) {
            moments_.Follow(std::move(found->trip), found->current,
                            [this](const MomentRecording& r) { return finder_.EventsOf(r); });
            DebugLine("moments: trip of " + std::to_string(moments_.trip().size()) + " recordings, " +
                      std::to_string(moments_.CurrentEvents().size()) + " events in this one");
        } else if (name.empty()) {
            // Stopped: keep the trip's marks for the next recording of it, show none.
            if (w_.showTripLine) w_.showTripLine(QString());
        } else {
            // A recording that belongs to no trip drops the old trip with its marks, unlike a
            // stop.
            moments_.Clear();
        }
        // Skipped on a stop, because the trip is still held and would be shown again.
        if (!name.empty()) ShowTrip();
    } else if (!name.empty() && lineUnit_ != Unit()) {
        ShowTrip();  // the speed unit was changed in the settings
    }
    ShowMarks();
    // Tried at every tick, since a host may have refused the texts before.
    if (w_.sendTripPath) tripPath_.Deliver(w_.sendTripPath);
}

SpeedUnit ViewMoments::Unit() const { return w_.speedUnit ? w_.speedUnit() : SpeedUnit::kKmh; }

TripSummary ViewMoments::Summarise(std::span<const MomentRecording> trip) {
    return SummariseTrip(trip, [this](const MomentRecording& r) {
        const TripFinder::Side& side = finder_.SideOf(r);
        return TripSideData{0, side.gps, side.speeds};
    });
}

// An empty trip, as after Clear, gives empty path texts and an empty line, which wipes what the
// trip before it left on the screen.
void ViewMoments::ShowTrip() {
    const std::vector<MomentRecording>& trip = moments_.trip();
    const std::size_t current = moments_.current() ? std::size_t(moments_.current() - trip.data()) : 0;
    tripPath_.Want(BuildTripPath(trip, current, [this](const MomentRecording& r) {
        return std::span<const GpsTrackPoint>(finder_.SideOf(r).gps);
    }));
    // Remembered so that Follow can tell when the unit changes and the line must be written again.
    lineUnit_ = Unit();
    const QString line = trip.empty() ? QString() : TripLineText(w_.text(ids::kStrTripLine), Summarise(trip), Unit());
    DebugLine("moments: trip line \"" + line.toStdString() + "\"");
    if (w_.showTripLine) w_.showTripLine(line);
}

// Asks the finder directly and leaves moments_ alone, so a tip for another row does not disturb
// the trip being followed.
QString ViewMoments::RowTip(int row) {
    if (!w_.playing || row < 0 || row >= w_.playing->RowCount()) return {};
    const std::optional<std::string> name = w_.playing->RowName(row);
    const auto found = name ? finder_.TripOf(w_.playing->catalogue(), *name) : std::nullopt;
    if (!found || found->trip.size() < 2) return {};
    return TripTipText(w_.text(ids::kStrTripTip), Summarise(found->trip), Unit());
}

// Without a player there is no current recording, and the empty lists sent below clear the marks.
void ViewMoments::ShowMarks() {
    const MomentRecording* current = w_.playing && w_.playing->playback().HasPlayer() ? moments_.current() : nullptr;
    for (CSliderCtrlEx* slider : {w_.positionSlider.data(), w_.panelPositionSlider.data()}) {
        if (!slider) continue;
        std::vector<SliderMark> marks;
        // A length of zero would divide by zero in the shares below.
        if (current && current->durationSeconds > 0) {
            // An event at 15 s in a recording of 60 s lands at 250 on a slider whose rangeMax is
            // 1000.
            const auto at = [&](double s) { return int(std::lround(s / current->durationSeconds * slider->rangeMax())); };
            for (const double s : moments_.CurrentEvents()) marks.push_back({at(s), kEventMarkRgb});
            if (auto in = moments_.InWithinCurrent()) marks.push_back({at(*in), kInMarkRgb});
            if (auto out = moments_.OutWithinCurrent()) marks.push_back({at(*out), kOutMarkRgb});
        }
        slider->SetMarks(std::move(marks));
    }
    // The graph takes shares of the length instead of slider steps: 15 s of 60 s is 0.25.
    if (w_.graph) {
        std::vector<double> shares;
        if (current && current->durationSeconds > 0)
            for (const double s : moments_.CurrentEvents()) shares.push_back(s / current->durationSeconds);
        w_.graph->SetMarks(std::move(shares), QColor::fromRgb(kEventMarkRgb));
    }
}

double ViewMoments::Position() const { return w_.playing ? w_.playing->playback().PositionSeconds() : 0; }

void ViewMoments::JumpTo(const std::optional<MomentTarget>& target) {
    if (!target || !w_.playing) return;
    PlaybackController& playback = w_.playing->playback();
    const MomentRecording* current = moments_.current();
    // A target in the playing recording needs only the seek; another one must be started first.
    if (!current || current->name != target->name) {
        int row = -1;
        for (int r = 0; r < w_.playing->RowCount(); ++r)
            if (w_.playing->RowName(r) == target->name) row = r;
        // When the row is gone from the list or does not start, the seek is left out, as it would
        // move the wrong recording.
        if (row < 0 || !playback.PlayRow(row)) return;
        // Brings moments_ to the new recording at once. The trip's first path is unchanged within
        // a trip, so the marks and the jump just noted are kept, and pressing again goes on from
        // there.
        Follow();
    }
    playback.SeekToSeconds(target->seconds);
    DebugLine("moments: jump to " + target->name + " at " + std::to_string(target->seconds));
}

// Follow comes before Position, so that the seconds read and the recording they are counted from
// belong together.
void ViewMoments::PreviousEvent() {
    Follow();
    JumpTo(moments_.PreviousEvent(Position()));
}

void ViewMoments::NextEvent() {
    Follow();
    JumpTo(moments_.NextEvent(Position()));
}

void ViewMoments::MarkIn() {
    Follow();
    // Without a trip there is no start to count from, and the bare position would be stored as
    // trip time.
    if (moments_.Empty()) return;
    moments_.MarkIn(Position());
    ShowMarks();
}

void ViewMoments::MarkOut() {
    Follow();
    if (moments_.Empty()) return;
    moments_.MarkOut(Position());
    // Shows the mark now instead of at the next tick.
    ShowMarks();
}

// The wall clock at trip second 0, taken from the catalogue entry of the trip's first recording;
// adding trip seconds gives the clock of a later moment.
std::optional<std::int64_t> ViewMoments::TripClock() const {
    if (moments_.trip().empty() || !w_.playing) return std::nullopt;
    const auto& entries = w_.playing->catalogue().Entries();
    const auto it = entries.find(moments_.trip().front().name);
    if (it == entries.end()) return std::nullopt;
    const RecordingEntry& e = it->second;
    return WallClockSeconds({e.year, e.month, e.day, e.hour, e.minute, e.second});
}

void ViewMoments::SaveClip() {
    Follow();
    if (!w_.playing || !w_.playing->playback().HasPlayer() || moments_.Empty()) {
        if (w_.showMessage) w_.showMessage(w_.text(ids::kStrNoRecordingOpen));
        return;
    }
    // Paused before the position is read, so the stretch offered and the picture on the screen
    // stay together while the dialogs are open.
    w_.playing->playback().Pause();
    const auto [from, to] = moments_.ClipStretch(Position());
    double tripSeconds = 0;
    // The end that lies furthest out, as recordings may overlap and the last one need not end
    // last.
    for (const MomentRecording& r : moments_.trip()) tripSeconds = std::max(tripSeconds, r.startSeconds + r.durationSeconds);
    const auto clock = TripClock();
    const auto choice = AskClipStretch(w_.view, w_.text, {from, to, false}, tripSeconds, clock);
    if (!choice) return;

    // With no clock known the name is made from the seconds into the trip alone; fractions of a
    // second are cut off.
    const std::string suggested =
        SuggestedClipName(moments_.trip().front().path.filename().string(), clock.value_or(0) + std::int64_t(choice->fromSeconds));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString target = QFileDialog::getSaveFileName(w_.view, w_.text(ids::kStrClipTitle),
                                                        QDir(folder).filePath(QString::fromStdString(suggested)),
                                                        w_.text(ids::kStrClipFileFilter));
    if (target.isEmpty()) return;
    std::filesystem::path out = target.toStdString();
    // A name typed without an extension gets one, "trip" becoming "trip.mp4"; another extension is
    // left as typed.
    if (out.extension().empty()) out += ".mp4";

    // The sources are copied into the request, so the worker does not depend on moments_, which
    // the follow timer may change while the clip is saved.
    ClipRequest request{.sources = moments_.ClipSources(), .fromSeconds = choice->fromSeconds,
                        .toSeconds = choice->toSeconds, .out = out, .burnIn = choice->burnIn,
                        .firstSourceClock = clock};
    const SpeedUnit unit = w_.speedUnit ? w_.speedUnit() : SpeedUnit::kKmh;
    request.speedUnit = std::string(SpeedUnitLabel(unit));
    // The speed of 1 km/h in the chosen unit serves as the factor for the others.
    request.unitsPerKmh = SpeedFromKmh(1, unit);

    // The work runs beside the GUI; the dialog shows its progress once it
    // takes more than a moment, and its cancel stops it.
    std::atomic<double> share{0};
    // These three cross between the worker and the GUI thread, hence atomic. The result is a plain
    // value and may be read only after the join.
    std::atomic<bool> cancel{false}, finished{false};
    ClipSaveResult result;
    std::thread worker([&] {
        // The lkv:: is needed, as the plain name would find this member function. Returning false
        // from the callback asks the work to stop.
        result = lkv::SaveClip(request, [&](double s) {
            share.store(s);
            return !cancel.load();
        });
        finished.store(true);
    });
    QProgressDialog progress(w_.text(ids::kStrClipSaving), w_.text(ids::kStrClipCancel), 0, 1000, w_.view);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    QTimer poll;
    QEventLoop loop;
    // The worker only sets values; the dialog is touched here, on the GUI thread, as Qt requires
    // of widgets.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (progress.wasCanceled()) cancel.store(true);
        // Stops at 999 of 1000, because a progress dialog resets itself on reaching its maximum
        // and would vanish before the work is done.
        progress.setValue(int(share.load() * 999));
        // A cancel alone does not end the loop: it waits until the worker has seen it and
        // returned.
        if (finished.load()) loop.quit();
    });
    poll.start(50);
    // A nested loop keeps the window painting and the timers running, the follow timer among them.
    loop.exec();
    // The worker holds references to locals of this function, so it must have ended before any of
    // them goes or the result is read.
    worker.join();
    progress.reset();

    DebugLine("moments: clip " + out.string() + " from " + std::to_string(choice->fromSeconds) + " to " +
              std::to_string(choice->toSeconds) + " starts " + std::to_string(result.startSeconds) + " status " +
              std::to_string(int(result.status)));
    if (!w_.showMessage) return;
    switch (result.status) {
        case ClipSaveStatus::kSaved:
            w_.showMessage(w_.text(ids::kStrClipSaved).arg(QString::fromStdString(out.string())));
            return;
        // No box here, since the user asked for the stop.
        case ClipSaveStatus::kCancelled: return;
        case ClipSaveStatus::kNothingRecorded: w_.showMessage(w_.text(ids::kStrClipNothing)); return;
        case ClipSaveStatus::kFailed:
            w_.showMessage(result.diskFull ? w_.text(ids::kStrClipDiskFull)
                                           : w_.text(ids::kStrClipFailed).arg(QString::fromStdString(result.error)));
            return;
    }
}

}  // namespace lkv
