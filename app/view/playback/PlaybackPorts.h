// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the playback controller needs from the world around it: the engine,
// the displays, the playlist, the catalogue, the timers and the screen saver.
// The main view implements the display, playlist, timer and screen-saver
// sides; PlaybackEngine.h and PlaybackCatalogue.h give the real engine and
// catalogue sides. Tests put fakes behind every one of them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/view/playback/TimeReadout.h"
#include "media/RecordingMetadata.h"
#include "platform/StringIds.h"

namespace lkv {

// The engine's identity of an open player (PlayerIdentity); never reused.
using PlayerId = std::intptr_t;
inline constexpr PlayerId kNoPlayer = 0;

enum class RecoveryProgress { kIdle, kPending, kDone, kFailed };

class EngineControl {
  public:
    virtual ~EngineControl() = default;
    // kNoPlayer when the file cannot be played.
    virtual PlayerId Open(const std::filesystem::path& folder, const std::string& fileName) = 0;
    virtual void Close(PlayerId player) = 0;
    virtual void SetVisible(PlayerId player, bool visible) = 0;
    virtual void Resume(PlayerId player) = 0;
    virtual void HoldPaused(PlayerId player) = 0;
    virtual void PauseOrStep(PlayerId player) = 0;
    virtual void SetSpeed(PlayerId player, double rate) = 0;
    virtual void SeekToFraction(PlayerId player, double fraction) = 0;
    virtual std::int64_t PositionSeconds(PlayerId player) = 0;
    virtual double PositionFraction(PlayerId player) = 0;
    // The recording's length; 0 when it is not known.
    virtual double DurationSeconds(PlayerId player) = 0;
    virtual bool HasEnded(PlayerId player) = 0;
    // The picture window turns black (nothing is open).
    virtual void BlankVideo() = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void SetBrightnessOffset(int offset) = 0;
    virtual void BeginRecoverRenderers() = 0;
    virtual RecoveryProgress PollRecoverRenderers() = 0;
};

enum class MapHost { kDocked = 0, kEnlarged = 1 };
inline constexpr MapHost kMapHosts[] = {MapHost::kDocked, MapHost::kEnlarged};

class PlaybackDisplays {
  public:
    virtual ~PlaybackDisplays() = default;

    // Both position sliders (view and control panel). Positions are frame
    // numbers and may pass 65,535. A slider the user is dragging keeps its
    // thumb where the user holds it.
    virtual void SetPositionRange(int maximum) = 0;
    virtual void SetPositionSliders(int position) = 0;
    virtual void SetVolumeSliders(int position) = 0;
    virtual void SetRateSliders(int position) = 0;
    virtual void SetBrightnessSliders(int position) = 0;
    // "    42" / "    ---" on the view's speed static and the control panel.
    virtual void SetSpeedText(std::string_view text) = 0;
    // "X 1.0" on the view's rate text and the control panel's.
    virtual void SetRateText(std::string_view text) = 0;
    // The speedometer's needle at the shown km/h; kNoSpeed rests it.
    virtual void SetSpeedNeedle(int shown) = 0;
    // "1:23 / 10:00   08:31:26" beside both position sliders.
    virtual void SetTimeText(std::string_view text) = 0;
    // Both volume sliders show whether the sound is muted.
    virtual void ShowMuted(bool muted) = 0;
    // Playing: the pause button shows and the play button hides (control bar
    // and control panel); otherwise the other way round.
    virtual void ShowPlayingButtons(bool playing) = 0;

    // The G-sensor graph.
    virtual void ResetGraph() = 0;
    // A reading as the file holds it; the graph owns its scale.
    virtual void AddGraphSample(const GSensorSample& sample) = 0;
    // Moves the cursor (whole percent) and redraws.
    virtual void SetGraphCursor(int percent) = 0;
    virtual void SetGraphReadouts(float x, float y, float z) = 0;

    // The two map hosts.
    virtual void SetMapFixCount(MapHost host, int count) = 0;
    // 1 when the page is ready, -1 otherwise.
    virtual int CheckMapReady(MapHost host) = 0;
    // True when the path reached the page.
    virtual bool SendDrivePath(MapHost host, const std::string& path, const std::string& markers) = 0;
    // True when a MoveTo was sent (connected).
    virtual bool ShowMapPosition(MapHost host, const GpsTrackPoint& fix) = 0;
    virtual void ShowMapNotice(MapHost host, bool show) = 0;

    // A message box with the resource module's string; may run a nested
    // event loop.
    virtual void ShowMessage(ids::StringId id) = 0;
    // The same box, naming the recording it is about.
    virtual void ShowFileMessage(ids::StringId id, const std::filesystem::path& file) = 0;
    virtual void LeaveFullScreen() = 0;
    virtual void TakeFocus() = 0;
};

class PlaylistAccess {
  public:
    virtual ~PlaylistAccess() = default;
    virtual int RowCount() const = 0;
    // The catalogue name of the row's recording; none when the row has none.
    virtual std::optional<std::string> RowName(int row) const = 0;
    // The row holding the selection mark, -1 when none.
    virtual int SelectionMark() const = 0;
    virtual int SelectedCount() const = 0;
    // Clears the marked row's selection, selects row, marks it and scrolls
    // it into view.
    virtual void MarkPlayingRow(int row) = 0;
    virtual void RepaintRows() = 0;
};

enum class FileAccess { kReadable, kLocked, kUnreadable };

// Views into the catalogue entry; valid until its side data are dropped or
// the entry is removed.
struct RecordingSideData {
    std::int32_t frameCount = 0;
    std::span<const GpsTrackPoint> gps;
    std::span<const GSensorSample> gsensor;
    std::span<const std::int32_t> speed;
    std::optional<playback::WallTime> start;  // from the recording's name
};

class RecordingSource {
  public:
    virtual ~RecordingSource() = default;
    virtual std::optional<std::filesystem::path> PathOf(const std::string& name) const = 0;
    virtual FileAccess CheckAccess(const std::filesystem::path& path) const = 0;
    // Reads the side data when not yet read.
    virtual RecordingSideData ReadSideData(const std::string& name) = 0;
    virtual void DropSideData(const std::string& name) = 0;
};

// The trip a recording belongs to (recordings that follow on in time).
class TripSuccession {
  public:
    virtual ~TripSuccession() = default;
    // The catalogue name of the recording that follows on from name in its
    // trip; none at the trip's end or outside any trip.
    virtual std::optional<std::string> FollowingRecording(const std::string& name) = 0;
};

class PlaybackTimers {
  public:
    virtual ~PlaybackTimers() = default;
    virtual void StartTick(int periodMs) = 0;
    virtual void StopTick() = 0;
    virtual bool TickRunning() const = 0;
    virtual void StartKeepAlive(int periodMs) = 0;
    virtual void StopKeepAlive() = 0;
};

class ScreenSaver {
  public:
    virtual ~ScreenSaver() = default;
    // Seconds of idle time before the screen saver starts; 0 when it is off.
    virtual int TimeoutSeconds() = 0;
    // Restarts the system's idle count.
    virtual void ResetIdle() = 0;
    // Held while a recording is open. On: true when a desktop service holds
    // it, so that no idle resets are needed.
    virtual bool Inhibit(bool on) = 0;
};

}  // namespace lkv
