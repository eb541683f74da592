// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view's playback state, in the parts the playback controller owns
// alone (what plays is shared with the playlist: NowPlaying.h).

#include <array>
#include <optional>
#include <span>
#include <string>

#include "app/view/playback/PlaybackPorts.h"
#include "app/view/playback/PlaybackRules.h"

namespace lkv {

struct PlaybackState {
    PlayerId player = kNoPlayer;
    bool paused = true;            // also while stopped
    int settleTicks = 0;           // ticks to skip after a seek (3) or a step (2)
    int endTicks = 0;              // ticks seen at the end since the last position
};

// The open recording's side data and where the displays stand in them.
struct SideDataCursor {
    std::span<const GpsTrackPoint> gps;
    std::span<const GSensorSample> gsensor;
    std::span<const std::int32_t> speed;
    bool graphLoaded = false;
    std::int64_t lastGpsSecond = -1;
    double lastSampleIndex = 0;
    int sliderPosition = 0;
    int sliderMaximum = playback::kPositionStartMax;
    std::optional<playback::WallTime> start;  // the recording's start, for the read-out
};

// The slider positions the controller applies again when a recording opens
// or play resumes.
struct AdjustmentState {
    int volume = playback::kVolumeStart;
    int rate = playback::kRateStart;
    int brightness = playback::kBrightnessStart;
    bool muted = false;  // the engine plays silent; the sliders keep the volume
};

}  // namespace lkv
