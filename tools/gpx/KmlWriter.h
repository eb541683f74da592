// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// KML 2.2 of recordings' GPS tracks, for Google Earth and the programs that
// read it: a placemark per recording named by its file, holding a gx:Track of
// its real fixes with their UTC times (<when>, then <gx:coord> longitude,
// latitude). Real fixes whose sentences carry no date or time cannot sit in
// a timed track; they go into a placemark of their own as a plain line. A
// recording without fixes gets no placemark.

#include <cstddef>
#include <string>
#include <string_view>

#include "media/RecordingMetadata.h"

namespace lkv {

class KmlWriter {
  public:
    // name: the document's name.
    explicit KmlWriter(std::string_view name);

    void AddTrack(std::string_view fileName, const RecordingMetadata& metadata);
    std::size_t pointCount() const { return points_; }
    // The whole document; the writer is spent after it.
    std::string Finish();

  private:
    std::string text_;
    std::size_t points_ = 0;
};

}  // namespace lkv
