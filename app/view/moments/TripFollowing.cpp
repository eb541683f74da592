#include "TripFollowing.h"

#include <algorithm>

namespace lkv {

namespace {

bool InsideNormal(std::span<const MomentRecording> trip, const MomentRecording& copy) {
    return std::any_of(trip.begin(), trip.end(), [&](const MomentRecording& r) {
        return !r.isEvent && r.startSeconds <= copy.startSeconds && copy.startSeconds < r.startSeconds + r.durationSeconds;
    });
}

}  // namespace

std::optional<std::string> FollowingInTrip(std::span<const MomentRecording> trip, std::size_t current) {
    if (current >= trip.size()) return std::nullopt;
    const double start = trip[current].startSeconds;
    for (std::size_t i = current + 1; i < trip.size(); ++i) {
        const MomentRecording& r = trip[i];
        if (r.startSeconds <= start) continue;
        if (r.isEvent && InsideNormal(trip, r)) continue;
        return r.name;
    }
    return std::nullopt;
}

}  // namespace lkv
