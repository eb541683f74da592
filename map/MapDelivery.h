#pragma once
// How the main view feeds the two map hosts (docked first, enlarged second):
// the path and marker of the open recording wait until the first host's page
// reports its map drawn, then go to every host that has not got them yet;
// each tick then shows the current position or covers the map. A host whose
// page reloaded or crashed gets the path again on the next tick.

#include <span>
#include <string>
#include <vector>

#include "map/MapScript.h"
#include "media/RecordingMetadata.h"

namespace lkv {

class MapDlg;

class MapDelivery {
  public:
    enum class State { WaitingForPage, Delivering, NothingToShow };

    // Null hosts are skipped.
    explicit MapDelivery(std::vector<MapDlg*> hosts) : hosts_(std::move(hosts)) {}

    // A recording was opened with these fixes (none: the maps stay covered).
    void OpenRecording(std::span<const GpsTrackPoint> fixes, int sliderMaximum);
    // The playback tick on which the current fix index changed.
    void Tick(int fixIndex);
    // Playback stopped or the recording closed.
    void Stop();

    State state() const { return state_; }
    const DrivePathTexts& pending() const { return texts_; }

  private:
    void RunOnAll(const char* statement);

    std::vector<MapDlg*> hosts_;
    std::vector<GpsTrackPoint> fixes_;
    DrivePathTexts texts_;
    State state_ = State::NothingToShow;
};

}  // namespace lkv
