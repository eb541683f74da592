// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Joins stretches of recordings into one MP4 without re-encoding: the
// packets are copied with their timestamps moved onto one timeline.

#include "ClipPlan.h"

#include <functional>
#include <optional>
#include <string>

namespace lkv {

struct StreamCopyResult {
    std::string error;            // empty on success
    bool cancelled = false;
    double firstSourceStart = 0;  // where the first segment really starts: its key frame
    double seconds = 0;           // the clip's length
    bool diskFull = false;
};

// Called now and then with the share done (0 to 1); returning false cancels.
using ClipProgress = std::function<bool(double)>;

// Writes the segments to out as MP4. The first segment starts at the key
// frame at or before its start, so that the picture is whole from the first
// frame; later segments start at their own beginning. Recordings whose
// streams differ in codec or size cannot be joined this way and fail.
StreamCopyResult CopyStreams(std::span<const ClipSource> sources, std::span<const ClipSegment> segments,
                             const std::filesystem::path& out, const ClipProgress& progress = {});

}  // namespace lkv
