#pragma once
// Which recording of a trip playing on goes into after one of them ends.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "TripMoments.h"

namespace lkv {

// The name of the first recording after trip[current] (trip in time order)
// that starts later and is not an Event copy of a stretch a Normal recording
// of the trip holds: those moments were just seen. None at the trip's end.
std::optional<std::string> FollowingInTrip(std::span<const MomentRecording> trip, std::size_t current);

}  // namespace lkv
