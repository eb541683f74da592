// SPDX-License-Identifier: GPL-3.0-or-later
#include "TripFollowing.h"

namespace lkv {

// Scans forward from the current recording and skips event copies and equal starts; an index
// outside the trip gives no name.
std::optional<std::string> FollowingInTrip(std::span<const MomentRecording> trip, std::size_t current) {
    if (current >= trip.size()) return std::nullopt;
    const double start = trip[current].startSeconds;
    for (std::size_t i = current + 1; i < trip.size(); ++i)
        if (!trip[i].isEvent && trip[i].startSeconds > start) return trip[i].name;
    return std::nullopt;
}

}  // namespace lkv
