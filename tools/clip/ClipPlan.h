// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which stretch of which recording a clip takes: the recordings are joined in
// time order, each moment once.

#include <filesystem>
#include <span>
#include <vector>

namespace lkv {

struct ClipSource {
    std::filesystem::path path;
    double startSeconds = 0;     // from the first source's start
    double durationSeconds = 0;  // from the file
};

struct ClipSegment {
    std::size_t source = 0;
    double fromSeconds = 0;  // within the source
    double toSeconds = 0;
};

// from and to count from the first source's start. A source the segments so
// far already cover is left out; one that overlaps them starts where they
// end. Empty when the stretch holds no recorded moment.
std::vector<ClipSegment> PlanClip(std::span<const ClipSource> sources, double from, double to);

}  // namespace lkv
