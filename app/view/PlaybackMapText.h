#pragma once
// The drive path and marker texts handed to the map page: script source,
// "[new Y.LatLng(lat, lng), …]" and "[{…}]" with at most one marker.

#include <span>
#include <string>

#include "media/RecordingMetadata.h"

namespace lkv::playback {

// Every fix in order; a fix whose position no place on earth has is left
// out, so the line never runs off to a bogus coordinate.
std::string DrivePathText(std::span<const GpsTrackPoint> points);
// The first usable fix, its index in the list as "desc"; "[]" when none.
std::string MarkerText(std::span<const GpsTrackPoint> points);

}  // namespace lkv::playback
