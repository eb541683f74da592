// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the track files take from a recording: its real fixes by second, and
// the UTC time of any moment of it reckoned from the nearest timed fix.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "media/RecordingMetadata.h"

namespace lkv {

struct RealFix {
    std::size_t second;  // of the recording
    const GpsTrackPoint* point;
};

// The points in use (gpsCount, never beyond the array).
std::size_t GpsPointsInUse(const RecordingMetadata& metadata);
std::size_t GSensorSamplesInUse(const RecordingMetadata& metadata);

// Every second that holds a fix of its own at a usable position, in order.
std::vector<RealFix> RealFixes(const RecordingMetadata& metadata);

// UTC milliseconds at a moment of the recording (seconds from its start):
// the nearest fix with a time of its own, moved on by the seconds between.
// None when no fix has a time.
class UtcClock {
  public:
    explicit UtcClock(const RecordingMetadata& metadata);
    std::optional<std::int64_t> At(double second) const;

  private:
    std::vector<std::pair<std::size_t, std::int64_t>> stamps_;  // second, UTC ms
};

}  // namespace lkv
