// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gpx/TrackFixes.h"

#include <algorithm>
#include <cmath>

#include "media/Coordinate.h"

namespace lkv {

// Limits a recording's counts to its arrays, picks out the real fixes and reckons UTC from them. A
// negative count is raised to zero before the cast to an unsigned type, which would otherwise make
// it huge. RealFixes hands out pointers into the metadata, while UtcClock copies the times it
// needs.
std::size_t GpsPointsInUse(const RecordingMetadata& m) {
    return std::min<std::size_t>(std::size_t(std::max(m.gpsCount, 0)), m.gpsPoints.size());
}

std::size_t GSensorSamplesInUse(const RecordingMetadata& m) {
    return std::min<std::size_t>(std::size_t(std::max(m.gsensorCount, 0)), m.gsensorSamples.size());
}

std::vector<RealFix> RealFixes(const RecordingMetadata& m) {
    std::vector<RealFix> fixes;
    const std::size_t count = GpsPointsInUse(m);
    for (std::size_t i = 0; i < count; ++i)
        if (IsRealFix(m.gpsPoints[i])) fixes.push_back({i, &m.gpsPoints[i]});
    return fixes;
}

UtcClock::UtcClock(const RecordingMetadata& m) {
    // RealFixes goes by rising second, so stamps_ is sorted as At's binary search requires.
    for (const RealFix& fix : RealFixes(m))
        if (fix.point->utcMillis) stamps_.emplace_back(fix.second, *fix.point->utcMillis);
}

std::optional<std::int64_t> UtcClock::At(double second) const {
    if (stamps_.empty() || !std::isfinite(second)) return std::nullopt;
    // The first stamp at or after the moment, or the one before it when nearer.
    auto next = std::lower_bound(stamps_.begin(), stamps_.end(), second,
                                 [](const auto& stamp, double s) { return double(stamp.first) < s; });
    // With stamps at 10 and 20, moment 14 steps back to 10; moment 15 is a tie and stays with 20.
    if (next == stamps_.end() ||
        (next != stamps_.begin() && second - double(std::prev(next)->first) < double(next->first) - second))
        --next;
    // The difference is negative before the stamp: moment 8.5 with a stamp at 10 subtracts 1500
    // ms.
    return next->second + std::int64_t(std::llround((second - double(next->first)) * 1000.0));
}

}  // namespace lkv
