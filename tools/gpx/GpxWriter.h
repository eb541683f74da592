// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GPX 1.1 of recordings' GPS tracks, the one writer of the inspector's gpx
// command and the playlist's export: a track per recording named by its file,
// a point per real fix (none for the seconds the camera filled with a
// neighbour), timed in UTC by its sentence's own date and time (no time when
// the sentence lacks either) and with its speed in metres per second.

#include <cstddef>
#include <string>
#include <string_view>

#include "media/RecordingMetadata.h"

namespace lkv {

class GpxWriter {
  public:
    // creator: the program named in the document.
    explicit GpxWriter(std::string_view creator);

    void AddTrack(std::string_view fileName, const RecordingMetadata& metadata);
    // Points written by every AddTrack so far.
    std::size_t pointCount() const { return points_; }
    // The whole document; the writer is spent after it.
    std::string Finish();

  private:
    std::string text_;
    std::size_t points_ = 0;
};

}  // namespace lkv
