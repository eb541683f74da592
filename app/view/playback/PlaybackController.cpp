// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/PlaybackController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/view/playback/EndAdvance.h"
#include "platform/MessageIds.h"
#include "platform/messages/DebugChannel.h"

namespace lkv {

using namespace playback;

// Opens one recording at a time in the engine and keeps the displays in step with it. OpenRow
// closes the old player, loads the side data and starts the new one; OnTick then reads the
// engine's position and hands it to FollowPosition, or calls AtEnd when the recording has ended.
// Sliders, keys and graph clicks seek through SeekToSlider, which holds the tick off for a moment
// with settleTicks. Closing goes through StopPlayback, and the spans in cursor_ must be emptied
// before the catalogue drops the data behind them.
PlaybackController::PlaybackController(PlaybackPorts ports, NowPlaying& now) : io_(ports), now_(now) {}

// --- opening

bool PlaybackController::PlayRow(int row) {
    // The list is read again after each box: its nested event loop may have
    // changed the rows.
    for (; row >= 0 && row < io_.playlist.RowCount(); ++row)
        if (PlayOnly(row)) return true;
    // Reached when row is outside the list or when each row from it to the end has failed: with
    // rows 3 and 4 of 5 broken, PlayRow(3) shows two boxes and returns false.
    return false;
}

bool PlaybackController::PlayOnly(int row) {
    if (row < 0 || row >= io_.playlist.RowCount()) return false;
    if (OpenRow(row)) return true;
    // The row the user has just been told about (the box is answered by
    // now), for a run that watches.
    DebugLine("cannot play row " + std::to_string(row) + ": " + io_.playlist.RowName(row).value_or(""));
    return false;
}

// The order matters: find the path, close the old recording, check the file, read the side data,
// open the engine, then publish row and name. Each failure shows its own message, and
// state_.player is set only once the engine has accepted the file.
bool PlaybackController::OpenRow(int row) {
    const std::optional<std::string> name = io_.playlist.RowName(row);
    const std::optional<std::filesystem::path> path = name ? io_.recordings.PathOf(*name) : std::nullopt;
    // This exit comes before StopAndForget, so a player that was open stays open, with its row and
    // name.
    if (!path) {
        LeaveAfterFailure();
        io_.displays.ShowFileMessage(ids::kStrPlaybackFailed, name.value_or(""));
        return false;
    }

    StopAndForget();
    io_.displays.TakeFocus();
    now_.currentPath.clear();
    now_.lastSelectedPath.clear();
    StopPlayback(false);

    // The engine's Open answers a failure with kNoPlayer alone; this check tells a locked file
    // from an unreadable one.
    switch (io_.recordings.CheckAccess(*path)) {
        case FileAccess::kReadable: break;
        case FileAccess::kLocked: FailOpen(ids::kStrFileLocked, *path); return false;
        case FileAccess::kUnreadable: FailOpen(ids::kStrFileAccess, *path); return false;
    }

    const RecordingSideData side = io_.recordings.ReadSideData(*name);
    // A recording without pictures would give the slider no range to divide by, so it is turned
    // away before the displays are set up.
    if (side.frameCount < 1) {
        io_.recordings.DropSideData(*name);
        LeaveAfterFailure();
        now_.currentIndex = -1;
        io_.playlist.RepaintRows();
        io_.displays.TakeFocus();
        io_.displays.ShowFileMessage(ids::kStrPlaybackFailed, *path);
        return false;
    }

    // With 1800 pictures the range ends at 1800, and position 900 stands for fraction 0.5.
    cursor_.sliderMaximum = side.frameCount;
    cursor_.sliderPosition = 0;
    io_.displays.SetPositionRange(side.frameCount);
    io_.displays.SetPositionSliders(0);

    cursor_.start = side.start;
    // LoadGraph reads this span, so it is set before the call.
    cursor_.gsensor = side.gsensor;
    LoadGraph();
    cursor_.speed = side.speed;
    cursor_.gps = side.gps;
    cursor_.lastGpsSecond = -1;
    if (!cursor_.gps.empty())
        maps_.Begin(io_.displays, cursor_.gps);
    else
        maps_.Clear(io_.displays);

    PlayerId player = kNoPlayer;
    const std::string fullPath = path->string();
    // A full path of nine characters or fewer leaves kNoPlayer and takes the same way out as a
    // refused file.
    if (fullPath.size() > 9) player = io_.engine.Open(path->parent_path(), path->filename().string());
    if (player == kNoPlayer) {
        ForgetSideData();
        io_.recordings.DropSideData(*name);
        LeaveAfterFailure();
        io_.displays.ShowFileMessage(ids::kStrPlaybackFailed, *path);
        return false;
    }
    io_.engine.SetVisible(player, true);
    state_.player = player;

    now_.currentIndex = row;
    io_.playlist.MarkPlayingRow(row);

    // SetRate passes the speed to the engine only with an open player that is not paused, so both
    // are settled before it is called.
    state_.paused = false;
    ApplyVolume();
    SetRate(adjust_.rate, true);
    SetBrightness(adjust_.brightness);
    state_.endTicks = 0;
    now_.currentPath = *name;

    // The tick starts at its slow pace. A flag left set would keep WatchForEnd from speeding it up
    // near the end.
    endWatch_ = false;
    io_.timers.StartTick(kTickPeriodMs);
    // The idle resets are the fallback for a desktop whose bus takes no inhibit.
    KeepScreenSaverAway(!io_.screenSaver.Inhibit(true));

    io_.displays.ShowPlayingButtons(true);
    ShowTime(0);
    io_.playlist.RepaintRows();
    DebugLine("playback: row " + std::to_string(row) + " plays " + *name);
    return true;
}

// Used after the old recording is closed and before side data are read, so there is nothing to
// drop here.
void PlaybackController::FailOpen(ids::StringId message, const std::filesystem::path& file) {
    // Whatever failed, a black full-screen window with nothing to play is
    // left behind.
    LeaveAfterFailure();
    io_.displays.ShowFileMessage(message, file);
}

void PlaybackController::LeaveAfterFailure() {
    // Nothing replaces a picture kept for the next recording.
    if (keepPicture_) {
        // With the flag down, StopPlayback blanks the picture as usual for the further rows that
        // PlayRow tries in the same advance.
        keepPicture_ = false;
        io_.engine.BlankVideo();
    }
    io_.displays.LeaveFullScreen();
}

void PlaybackController::LoadGraph() {
    io_.displays.ResetGraph();
    cursor_.graphLoaded = false;
    // Without samples graphLoaded stays false, and FollowPosition leaves the graph alone.
    if (cursor_.gsensor.empty()) return;
    for (const GSensorSample& s : cursor_.gsensor)
        io_.displays.AddGraphSample(s);
    io_.displays.SetGraphCursor(0);
    io_.displays.SetGraphReadouts(0, 0, 0);
    cursor_.graphLoaded = true;
}

// --- stopping

void PlaybackController::StopPlayback(bool swapButtons) {
    // May be called with no player open: the screen saver is let go and the displays are reset
    // either way.
    io_.timers.StopKeepAlive();
    io_.screenSaver.ResetIdle();
    io_.screenSaver.Inhibit(false);
    if (state_.player != kNoPlayer) {
        // A pending renderer rebuild still needs the tick's polls.
        WatchNoMore();
        // While a rebuild is pending, PollRecovery stops the tick later, unless a player has been
        // opened by then.
        if (!recoveryPending_) io_.timers.StopTick();
        io_.engine.Close(state_.player);
        state_.player = kNoPlayer;
        if (swapButtons) io_.displays.ShowPlayingButtons(false);
    }
    PlaybackMapDelivery::ShowNoFix(io_.displays);
    io_.displays.ResetGraph();
    if (!keepPicture_) io_.engine.BlankVideo();
    cursor_.sliderPosition = 0;
    io_.displays.SetPositionSliders(0);
    io_.displays.SetTimeText(kClosedReadout);
    io_.playlist.RepaintRows();
    ForgetSideData();
}

void PlaybackController::ForgetSideData() {
    // The spans point into the catalogue entry, whose side data go next.
    cursor_.lastSampleIndex = 0;
    cursor_.gsensor = {};
    cursor_.speed = {};
    cursor_.gps = {};
    cursor_.lastGpsSecond = -1;
    cursor_.graphLoaded = false;
    cursor_.start.reset();
}

// Closes the recording and keeps its name as the one to select again: with "a" open,
// lastSelectedPath ends as "a" and currentPath empty. With nothing open both end empty.
void PlaybackController::StopAndForget() {
    state_.paused = true;
    now_.currentIndex = -1;
    StopPlayback(true);
    ShowSpeed(kNoSpeed);
    now_.lastSelectedPath.clear();
    if (!now_.currentPath.empty()) {
        // StopPlayback has emptied the spans by now, so the data behind them can go.
        io_.recordings.DropSideData(now_.currentPath);
        now_.lastSelectedPath = now_.currentPath;
    }
    now_.currentPath.clear();
}

// --- commands

void PlaybackController::Play() {
    if (HasPlayer()) {
        io_.engine.Resume(state_.player);
        io_.displays.ShowPlayingButtons(true);
        state_.paused = false;
        // SetRate does not tell the engine while paused, so a rate chosen during the pause is
        // applied here, after paused is cleared.
        SetRate(adjust_.rate, true);
        DebugLine("playback: resumed");
        return;
    }
    if (io_.playlist.RowCount() == 0) return;
    const int mark = io_.playlist.SelectionMark();
    const int selected = io_.playlist.SelectedCount();
    // One selected row plays from the mark. With nothing selected the list starts at row 0, and
    // with several rows selected nothing starts.
    if (mark < 0 || selected != 1) {
        if (selected == 0) PlayRow(0);
        return;
    }
    PlayRow(mark);
}

// Pause, stop and step act on the open player even when its row was
// filtered out of the playlist.
void PlaybackController::Pause() {
    if (!HasPlayer()) return;
    io_.displays.ShowPlayingButtons(false);
    io_.engine.HoldPaused(state_.player);
    state_.paused = true;
    DebugLine("playback: paused");
}

void PlaybackController::Stop() {
    if (!HasPlayer()) return;
    StopAndForget();
    DebugLine("playback: stopped");
}

void PlaybackController::Step() {
    if (!HasPlayer()) return;
    io_.displays.ShowPlayingButtons(false);
    io_.engine.PauseOrStep(state_.player);
    // At 2, OnTick goes on following the engine although paused is set, so the displays show the
    // picture stepped to.
    state_.settleTicks = 2;
    // The engine pauses after the frame; one Space must resume it.
    state_.paused = true;
}

void PlaybackController::Previous() {
    const int current = now_.currentIndex;
    // Row 0 has no row before it; -1, or a row past the end of a list that has shrunk, gives no
    // place to go back from.
    if (!HasPlayer() || current <= 0 || current >= io_.playlist.RowCount()) return;
    // Back one row only: going on forwards would land where the user left.
    if (!PlayOnly(current - 1)) {
        now_.currentIndex = -1;
        io_.playlist.RepaintRows();
    }
}

bool PlaybackController::Next() {
    const int rows = io_.playlist.RowCount();
    const int current = now_.currentIndex;
    int target = -1;
    // In a list of 5, row 2 leads to row 3. From the last row, or when the open recording has no
    // row, the list starts over at row 0, but only with nothing selected.
    if (current >= 0 && current < rows - 1)
        target = current + 1;
    else if (rows > 0 && !now_.currentPath.empty() && io_.playlist.SelectedCount() == 0)
        target = 0;
    if (target < 0) return false;
    if (PlayRow(target)) return true;
    now_.currentIndex = -1;
    io_.playlist.RepaintRows();
    return false;
}

void PlaybackController::TogglePlay() {
    if (!HasPlayer()) return;
    if (state_.paused)
        Play();
    else
        Pause();
}

// --- sliders

void PlaybackController::SetRate(int position, bool apply) {
    // The position is stored and shown even when the engine is not told, so that a later resume or
    // opening can apply it.
    adjust_.rate = std::clamp(position, 0, kRateMax);
    io_.displays.SetRateSliders(adjust_.rate);
    const double rate = RateForPosition(adjust_.rate);
    io_.displays.SetRateText(RateText(rate));
    if (apply && HasPlayer() && !state_.paused) io_.engine.SetSpeed(state_.player, rate);
}

void PlaybackController::SetBrightness(int position) {
    adjust_.brightness = std::clamp(position, 0, kBrightnessMax);
    io_.displays.SetBrightnessSliders(adjust_.brightness);
    // The offset is set without naming a player, so RestoreAdjustments can set it before a
    // recording is open.
    io_.engine.SetBrightnessOffset(BrightnessOffset(adjust_.brightness));
}

void PlaybackController::SeekToSlider(int position) {
    if (!HasPlayer()) {
        cursor_.sliderPosition = 0;
        io_.displays.SetPositionSliders(0);
        io_.displays.SetGraphCursor(0);
        return;
    }
    const int maximum = std::max(cursor_.sliderMaximum, 1);
    const int p = std::clamp(position, 0, maximum);
    // Position 450 of 1800 is fraction 0.25, which puts the graph's cursor at 25 percent.
    const double fraction = static_cast<double>(p) / maximum;
    cursor_.sliderPosition = p;
    io_.displays.SetPositionSliders(p);
    io_.displays.SetGraphCursor(static_cast<int>(fraction * 100));
    ShowTime(fraction);
    io_.engine.SeekToFraction(state_.player, fraction);
    // The seek may lead out of the last second, so the fast pace ends here; WatchForEnd starts it
    // again when needed.
    WatchNoMore();
    // OnTick spends one tick counting 3 down to 2 before it reads the engine again, which keeps a
    // stale position from pulling the slider back.
    state_.settleTicks = 3;
    DebugLine("playback: seek to " + std::to_string(p) + " of " + std::to_string(maximum));
}

void PlaybackController::OnSlider(PlaybackSlider slider, std::uint32_t code, int position) {
    const bool released = code == msg::SB_ENDSCROLL;
    switch (slider) {
        case PlaybackSlider::kPosition:
            // Dragging sends no seeks; the engine is asked once, when the slider is let go.
            if (released) SeekToSlider(position);
            break;
        case PlaybackSlider::kVolume:
            if (!released) break;
            adjust_.volume = std::clamp(position, 0, kVolumeMax);
            adjust_.muted = false;
            io_.displays.SetVolumeSliders(adjust_.volume);
            ApplyVolume();
            break;
        case PlaybackSlider::kRate:
            // The release applies the rate; dragging only shows it.
            if (released)
                SetRate(position, true);
            else if (code == msg::SB_THUMBTRACK)
                SetRate(position, false);
            break;
        case PlaybackSlider::kBrightness: SetBrightness(position); break;
    }
}

void PlaybackController::OnGraphSeek(int value) {
    if (!HasPlayer()) return;
    SeekToSlider(GraphSeekPosition(value, cursor_.sliderMaximum));
}

void PlaybackController::SeekBySeconds(double seconds) {
    if (!HasPlayer()) return;
    const double duration = io_.engine.DurationSeconds(state_.player);
    const int maximum = cursor_.sliderMaximum;
    // Written as a negated comparison so that a NaN duration is refused along with zero and
    // negative ones.
    if (!(duration > 0) || maximum < 1) return;
    // A seek the tick has not followed yet: the picture is on its way to the
    // slider's position, and a second key press goes on from there.
    double fraction = static_cast<double>(cursor_.sliderPosition) / maximum;
    // Above 2 the seek is still settling and the slider's fraction is used. Otherwise the engine
    // is asked, and an answer that is negative or not finite leaves the slider's fraction in
    // place.
    if (state_.settleTicks <= 2) {
        const double engine = io_.engine.PositionFraction(state_.player);
        if (std::isfinite(engine) && engine >= 0) fraction = std::min(engine, 1.0);
    }
    // Ten seconds on from the middle of a 60 s recording gives 0.667, which is position 1200 of
    // 1800.
    const double target = std::clamp(fraction + seconds / duration, 0.0, 1.0);
    // The slider counts pictures; the last one is the last place to seek to.
    SeekToSlider(std::min(static_cast<int>(std::lround(target * maximum)), maximum - 1));
}

void PlaybackController::SeekToStart() {
    if (HasPlayer()) SeekToSlider(0);
}

void PlaybackController::SeekToEnd() {
    if (!HasPlayer()) return;
    const double duration = io_.engine.DurationSeconds(state_.player);
    const int maximum = cursor_.sliderMaximum;
    if (!(duration > 0) || maximum < 1) return;
    // The last second plays out; the picture after it would be the end.
    const double fraction = std::max(duration - 1.0, 0.0) / duration;
    // For 60 s and 1800 pictures the fraction 59/60 gives position 1770; a recording of one second
    // or less goes to 0.
    SeekToSlider(std::min(static_cast<int>(std::lround(fraction * maximum)), maximum - 1));
}

void PlaybackController::ApplyVolume() {
    // A mute sends 0 and leaves adjust_.volume alone, so lifting it brings the old volume back.
    io_.engine.SetVolume(adjust_.muted ? 0 : adjust_.volume);
    io_.displays.ShowMuted(adjust_.muted);
}

void PlaybackController::StepVolume(int delta) {
    // Sent as a release, the one code the volume case acts on; the clamp there keeps the sum in
    // range.
    OnSlider(PlaybackSlider::kVolume, msg::SB_ENDSCROLL, adjust_.volume + delta);
}

void PlaybackController::ToggleMute() {
    adjust_.muted = !adjust_.muted;
    ApplyVolume();
    DebugLine(adjust_.muted ? "playback: muted" : "playback: sound on");
}

void PlaybackController::RestoreAdjustments(int volume, bool muted, int brightness) {
    // Set directly, because going through OnSlider would clear the mute that is being restored.
    adjust_.volume = std::clamp(volume, 0, kVolumeMax);
    adjust_.muted = muted;
    io_.displays.SetVolumeSliders(adjust_.volume);
    ApplyVolume();
    SetBrightness(brightness);
    DebugLine("playback: volume " + std::to_string(adjust_.volume) + (adjust_.muted ? " muted" : "") +
              ", brightness " + std::to_string(adjust_.brightness));
}

void PlaybackController::ShowTime(double fraction) {
    const double length = HasPlayer() ? io_.engine.DurationSeconds(state_.player) : 0;
    // The finite test keeps an infinite or NaN length from turning the position into one.
    const double position = std::isfinite(length) && length > 0 ? fraction * length : 0;
    io_.displays.SetTimeText(ReadoutText(position, length, cursor_.start));
}

std::optional<std::string> PlaybackController::HoverTextAt(int sliderPosition) {
    if (!HasPlayer() || cursor_.sliderMaximum < 1) return std::nullopt;
    const double length = io_.engine.DurationSeconds(state_.player);
    if (!std::isfinite(length) || length <= 0) return std::nullopt;
    const double fraction = std::clamp(static_cast<double>(sliderPosition) / cursor_.sliderMaximum, 0.0, 1.0);
    return HoverText(fraction * length, cursor_.start);
}

void PlaybackController::SeekToSeconds(double seconds) {
    if (!HasPlayer()) return;
    const double duration = io_.engine.DurationSeconds(state_.player);
    const int maximum = cursor_.sliderMaximum;
    // The test on seconds is needed because clamp lets a NaN through, and lround has no defined
    // result for it.
    if (!(duration > 0) || maximum < 1 || !std::isfinite(seconds)) return;
    const double target = std::clamp(seconds / duration, 0.0, 1.0);
    SeekToSlider(std::min(static_cast<int>(std::lround(target * maximum)), maximum - 1));
}

double PlaybackController::PositionSeconds() {
    if (!HasPlayer()) return 0;
    const double duration = io_.engine.DurationSeconds(state_.player);
    if (!(duration > 0)) return 0;
    // Just after a seek the engine may still report where it was.
    double fraction = static_cast<double>(cursor_.sliderPosition) / std::max(cursor_.sliderMaximum, 1);
    if (state_.settleTicks <= 2) {
        const double engine = io_.engine.PositionFraction(state_.player);
        if (std::isfinite(engine) && engine >= 0) fraction = std::min(engine, 1.0);
    }
    return fraction * duration;
}

double PlaybackController::DurationSeconds() {
    if (!HasPlayer()) return 0;
    const double duration = io_.engine.DurationSeconds(state_.player);
    // The comparison also turns a NaN duration into 0.
    return duration > 0 ? duration : 0;
}

void PlaybackController::ResetVolume() { OnSlider(PlaybackSlider::kVolume, msg::SB_ENDSCROLL, kVolumeStart); }
void PlaybackController::ResetRate() { SetRate(kRateStart, true); }
void PlaybackController::ResetBrightness() { SetBrightness(kBrightnessStart); }

// --- the tick

void PlaybackController::OnTick() {
    // A message box opened from inside the tick runs its own event loop, in
    // which this timer keeps firing.
    if (inTick_) return;
    inTick_ = true;
    // The destructor clears inTick_ on each return below; a flag left set would stop the ticks for
    // good.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inTick_};

    // Comes before the early returns, so that a rebuild gets on while paused, settling or without
    // a player.
    PollRecovery();
    if (state_.settleTicks > 2) {
        --state_.settleTicks;
        return;
    }
    if (state_.paused && state_.settleTicks <= 0) return;
    if (!HasPlayer()) return;

    const double fraction = io_.engine.PositionFraction(state_.player);
    // NaN would pass the test for a negative fraction below and reach the slider arithmetic.
    if (std::isnan(fraction)) return;
    if (fraction < 0) {
        // Before the first picture, or a recording of unknown length: no
        // position, but not the end either.
        if (io_.engine.HasEnded(state_.player)) AtEnd();
        return;
    }
    // A valid position takes back a first end tick, so after a seek away from the end AtEnd begins
    // with its first step again.
    state_.endTicks = 0;
    FollowPosition(std::min(fraction, 1.0));
    WatchForEnd(std::min(fraction, 1.0));
}

void PlaybackController::WatchForEnd(double fraction) {
    if (endWatch_ || state_.paused || !HasPlayer()) return;
    const double duration = io_.engine.DurationSeconds(state_.player);
    // At fraction 0.985 of 60 s, 0.9 s are left, so the tick goes from 500 ms to 20 ms.
    if (!(duration > 0) || (1 - fraction) * duration > kEndWatchSeconds) return;
    endWatch_ = true;
    io_.timers.StartTick(kEndWatchPeriodMs);
}

void PlaybackController::WatchNoMore() {
    if (!endWatch_) return;
    endWatch_ = false;
    // The tick goes on at its own pace (a seek settles over its ticks).
    if (io_.timers.TickRunning()) io_.timers.StartTick(kTickPeriodMs);
}

void PlaybackController::AtEnd() {
    // The first tick at the end only shows the full slider and time; the advance waits for the
    // next tick that still finds the end.
    if (state_.endTicks == 0) {
        cursor_.sliderPosition = cursor_.sliderMaximum;
        io_.displays.SetPositionSliders(cursor_.sliderMaximum);
        ShowTime(1.0);
        state_.endTicks = 1;
        DebugLine("playback: end of " + now_.currentPath);
        return;
    }
    // No repeat: after the last row, or a next row that does not open,
    // playback stops once.
    const std::optional<std::string> following =
        trip_ ? trip_->FollowingRecording(now_.currentPath) : std::nullopt;
    // Raised across the attempts to open a row, so that StopPlayback inside them leaves the last
    // picture up.
    keepPicture_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{keepPicture_};
    // The trip's recording comes first. Otherwise Next is called only above the last row, since
    // from there it could start over at row 0.
    if (const std::optional<int> row = TripRow(io_.playlist, now_.currentIndex, following)) {
        if (PlayRow(*row)) return;
        now_.currentIndex = -1;
        io_.playlist.RepaintRows();
    } else if (now_.currentIndex < io_.playlist.RowCount() - 1 && Next()) {
        return;
    }
    // Release acts only on return, which is too late for StopAndForget below to blank the picture.
    keepPicture_ = false;
    // The ended player is still open when there was no row to try, or when OpenRow found no path
    // and returned before closing it.
    if (!HasPlayer()) return;
    StopAndForget();
    DebugLine("playback: stopped at the end");
}

void PlaybackController::FollowPosition(double fraction) {
    cursor_.sliderPosition = SliderPositionFor(fraction, cursor_.sliderMaximum);
    io_.displays.SetPositionSliders(cursor_.sliderPosition);
    ShowTime(fraction);

    // The engine may reach the end between the two queries.
    const std::int64_t second = io_.engine.PositionSeconds(state_.player);
    // Slider and time are already updated; speed, maps and graph keep what they show.
    if (second < 0) return;

    if (!cursor_.gps.empty()) {
        if (second != cursor_.lastGpsSecond) {
            cursor_.lastGpsSecond = second;
            // Past a track that ended before the video the last fix and its
            // speed stay shown.
            if (second < static_cast<std::int64_t>(cursor_.gps.size())) {
                // The second is the index into the track: second 12 reads gps[12].
                const GpsTrackPoint& fix = cursor_.gps[static_cast<std::size_t>(second)];
                maps_.ShowFix(io_.displays, fix);
                ShowSpeedAt(second, &fix);
            }
        }
    } else {
        PlaybackMapDelivery::ShowNoFix(io_.displays);
        ShowSpeedAt(second, nullptr);
    }

    if (!cursor_.graphLoaded) return;
    const int percent = static_cast<int>(fraction * 100);
    // Below one percent, such as fraction 0.009, the graph's cursor and readouts stay as they are.
    if (percent <= 0) return;
    io_.displays.SetGraphCursor(percent);
    // The last target goes in and the new one is kept for the next tick; ForgetSideData sets it
    // back to 0.
    const SampleReadout readout = ReadoutAt(cursor_.gsensor.size(), percent, cursor_.lastSampleIndex);
    cursor_.lastSampleIndex = readout.target;
    if (readout.index) {
        const GSensorSample& s = cursor_.gsensor[*readout.index];
        io_.displays.SetGraphReadouts(s.x, s.y, s.z);
    } else {
        io_.displays.SetGraphReadouts(0, 0, 0);
    }
}

// The recording's own speed values come first; past their end, or where they give kNoSpeed, the
// fix's knots are used, and without a fix no speed is shown. second must not be negative, which
// FollowPosition has ruled out.
void PlaybackController::ShowSpeedAt(std::int64_t second, const GpsTrackPoint* fix) {
    if (second < static_cast<std::int64_t>(cursor_.speed.size())) {
        const int figure = ShownSpeedFigure(cursor_.speed[static_cast<std::size_t>(second)], speedUnit_);
        if (figure != kNoSpeed) {
            ShowSpeed(figure);
            return;
        }
    }
    ShowSpeed(fix ? ShownSpeedFromKnots(fix->speedKnots, speedUnit_) : kNoSpeed);
}

void PlaybackController::ShowSpeed(int shown) {
    io_.displays.SetSpeedText(SpeedText(shown));
    io_.displays.SetSpeedNeedle(shown);
}

// --- engine messages and the screen saver

void PlaybackController::OnResetRenderers() {
    DebugLine("------> reset");
    if (recoveryPending_) return;
    io_.engine.BeginRecoverRenderers();
    recoveryPending_ = true;
    // The rebuild is polled from the tick, which may be stopped when nothing plays.
    if (!io_.timers.TickRunning()) io_.timers.StartTick(kTickPeriodMs);
}

void PlaybackController::PollRecovery() {
    if (!recoveryPending_) return;
    if (io_.engine.PollRecoverRenderers() == RecoveryProgress::kPending) return;
    recoveryPending_ = false;
    if (!HasPlayer()) io_.timers.StopTick();
}

void PlaybackController::OnReadError(std::uintptr_t wParam, std::intptr_t lParam) {
    // A message still queued from a player closed since names another one.
    if (!HasPlayer() || lParam != state_.player) return;
    // Row and name are read before StopAndForget clears them, since the message, the log and the
    // next row need them.
    const int row = now_.currentIndex;
    const std::optional<std::filesystem::path> path = io_.recordings.PathOf(now_.currentPath);
    const std::filesystem::path file = path.value_or(now_.currentPath);
    StopAndForget();
    // The recording is closed whatever wParam says; only 1 goes on to the message and the next
    // row.
    if (wParam != 1) return;
    io_.displays.ShowFileMessage(ids::kStrPlaybackFailed, file);
    DebugLine("cannot play row " + std::to_string(row) + ": " + io_.playlist.RowName(row).value_or(""));
    // The rest of the card still plays.
    if (row >= 0) PlayRow(row + 1);
}

void PlaybackController::KeepScreenSaverAway(bool restart) {
    io_.timers.StopKeepAlive();
    io_.screenSaver.ResetIdle();
    if (!restart) return;
    if (const std::optional<int> period = KeepAlivePeriodMs(io_.screenSaver.TimeoutSeconds()))
        io_.timers.StartKeepAlive(*period);
}

// Each firing sets the timer anew, so a changed screen saver timeout gives a new period.
void PlaybackController::OnKeepAlive() { KeepScreenSaverAway(true); }

}  // namespace lkv
