// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipPlan.h"

#include <algorithm>

namespace lkv {

namespace {

// Shorter pieces than this are rounding, not a moment worth a segment.
constexpr double kShortestSegment = 0.05;

}  // namespace

std::vector<ClipSegment> PlanClip(std::span<const ClipSource> sources, double from, double to) {
    std::vector<ClipSegment> segments;
    if (!(to > from)) return segments;
    double covered = from;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const ClipSource& s = sources[i];
        const double start = std::max(covered, s.startSeconds);
        const double end = std::min(to, s.startSeconds + s.durationSeconds);
        if (end - start < kShortestSegment) continue;
        segments.push_back({i, start - s.startSeconds, end - s.startSeconds});
        covered = end;
        if (covered >= to) break;
    }
    return segments;
}

}  // namespace lkv
