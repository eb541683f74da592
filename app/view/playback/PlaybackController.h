// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing the recordings of the playlist: opening a row, play, pause, stop,
// step, previous and next, the adjustment sliders, the 500 ms tick that keeps
// the sliders, speed, maps and G-sensor graph in step with the engine, the
// end-of-recording advance, the engine's messages and the screen saver
// keep-alive. Runs on the GUI thread only; works through PlaybackPorts.h.

#include <cstdint>
#include <optional>
#include <string>

#include "app/view/playback/NowPlaying.h"
#include "app/view/playback/PlaybackMapDelivery.h"
#include "app/view/playback/PlaybackPorts.h"
#include "app/view/playback/PlaybackState.h"
#include "media/SpeedUnit.h"

namespace lkv {

enum class PlaybackSlider { kPosition, kVolume, kRate, kBrightness };

struct PlaybackPorts {
    EngineControl& engine;
    PlaybackDisplays& displays;
    PlaylistAccess& playlist;
    RecordingSource& recordings;
    PlaybackTimers& timers;
    ScreenSaver& screenSaver;
};

class PlaybackController {
  public:
    static constexpr int kTickPeriodMs = 500;
    // Within this much of the end the tick looks this often, so that the
    // next recording follows the last picture at once.
    static constexpr double kEndWatchSeconds = 1.0;
    static constexpr int kEndWatchPeriodMs = 20;

    // now is shared with the playlist and must outlive the controller.
    PlaybackController(PlaybackPorts ports, NowPlaying& now);
    PlaybackController(const PlaybackController&) = delete;
    PlaybackController& operator=(const PlaybackController&) = delete;

    // Opens and starts the recording of a playlist row. A recording that
    // cannot be played is named in its box, and the rows after it are tried
    // in turn: a card is reviewed in order. True when one started.
    bool PlayRow(int row);

    // Commands 20008, 20009, 20010, 20012, 20007, 20011 and Space (10011).
    void Play();
    void Pause();
    void Stop();
    void Step();
    void Previous();
    // True when a recording was started.
    bool Next();
    void TogglePlay();

    // WM_HSCROLL of a slider of the view or the control panel.
    void OnSlider(PlaybackSlider slider, std::uint32_t code, int position);
    // The arrow keys: a jump by seconds from where the picture is, kept
    // inside the recording (its first to its last picture).
    void SeekBySeconds(double seconds);
    // Home and End: the first picture, and one second before the last.
    void SeekToStart();
    void SeekToEnd();
    // The wheel over the volume slider and the up and down keys; any change
    // of the volume also ends a mute.
    void StepVolume(int delta);
    void ToggleMute();
    // The volume, mute and brightness a previous run ended with.
    void RestoreAdjustments(int volume, bool muted, int brightness);
    // What the slider shows under the pointer at a slider position; none
    // while nothing is open or its length is not known.
    std::optional<std::string> HoverTextAt(int sliderPosition);
    // A jump to a moment of the open recording (seconds from its start), kept
    // inside it as the arrows' jumps are.
    void SeekToSeconds(double seconds);
    // Where the picture is, in seconds; 0 without a player.
    double PositionSeconds();
    double DurationSeconds();
    // 10010: a click in the graph, value 0 … 10000 across it.
    void OnGraphSeek(int value);
    // Commands 20026, 20027, 20028.
    void ResetVolume();
    void ResetRate();
    void ResetBrightness();

    // The end-of-recording advance plays on into the trip's next recording;
    // none: the next row. Not owned; cleared before it goes.
    void SetTripSuccession(TripSuccession* trip) { trip_ = trip; }

    // The timers.
    void OnTick();
    void OnKeepAlive();

    // 10007: rebuild both renderers; polled from the tick.
    void OnResetRenderers();
    // 10009: a read error of the player whose identity is in lParam.
    void OnReadError(std::uintptr_t wParam, std::intptr_t lParam);

    const PlaybackState& state() const { return state_; }
    const SideDataCursor& cursor() const { return cursor_; }
    const AdjustmentState& adjustments() const { return adjust_; }
    const PlaybackMapDelivery& mapDelivery() const { return maps_; }
    bool HasPlayer() const { return state_.player != kNoPlayer; }
    // The unit of the speed read-out, from the next tick on.
    void SetSpeedUnit(SpeedUnit unit) { speedUnit_ = unit; }
    SpeedUnit speedUnit() const { return speedUnit_; }
    const NowPlaying& now() const { return now_; }
    // The catalogue name of the open recording; empty when none.
    const std::string& CurrentPath() const { return now_.currentPath; }

  private:
    bool PlayOnly(int row);
    bool OpenRow(int row);
    void StopAndForget();
    void StopPlayback(bool swapButtons);
    void ForgetSideData();
    void LoadGraph();
    void FailOpen(ids::StringId message, const std::filesystem::path& file);
    void SetRate(int position, bool apply);
    void SetBrightness(int position);
    void SeekToSlider(int position);
    void KeepScreenSaverAway(bool restart);
    void ShowSpeed(int shown);
    void ShowTime(double fraction);
    void ApplyVolume();
    void ShowSpeedAt(std::int64_t second, const GpsTrackPoint* fix);
    void FollowPosition(double fraction);
    void AtEnd();
    void WatchForEnd(double fraction);
    void WatchNoMore();
    void LeaveAfterFailure();
    void PollRecovery();

    PlaybackPorts io_;
    NowPlaying& now_;
    PlaybackState state_;
    SideDataCursor cursor_;
    AdjustmentState adjust_;
    PlaybackMapDelivery maps_;
    TripSuccession* trip_ = nullptr;
    bool inTick_ = false;
    bool endWatch_ = false;
    // The advance keeps the last picture up until the next one replaces it.
    bool keepPicture_ = false;
    bool recoveryPending_ = false;
    SpeedUnit speedUnit_ = SpeedUnit::kKmh;
};

}  // namespace lkv
