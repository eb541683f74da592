// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a clip: the stretch's recordings joined by stream copy into one MP4
// that carries the stretch's side data, and its GPS track beside it as GPX.
// Both are written under temporary names in the target folder and renamed at
// the end, so a failure or a cancel leaves nothing behind and keeps any file
// that had the name.

#include "ClipPlan.h"
#include "StreamCopy.h"

#include "media/RecordingMetadata.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lkv {

struct ClipRequest {
    std::vector<ClipSource> sources{};  // in time order
    double fromSeconds = 0;           // from the first source's start
    double toSeconds = 0;
    std::filesystem::path out{};      // the MP4; the GPX goes beside it
    // The date and time, speed and position drawn into a newly encoded picture.
    bool burnIn = false;
    std::optional<std::int64_t> firstSourceClock{};  // the camera's clock at the first source's start
    std::string speedUnit = "km/h";
    double unitsPerKmh = 1;
};

enum class ClipSaveStatus { kSaved, kNothingRecorded, kCancelled, kFailed };

struct ClipSaveResult {
    ClipSaveStatus status = ClipSaveStatus::kSaved;
    std::string error;           // what failed, for the box
    bool diskFull = false;
    double startSeconds = 0;     // where the clip really starts (a key frame), from the first source's start
    double seconds = 0;
    bool gpxWritten = false;     // false when the stretch has no GPS fix
    std::filesystem::path gpx;
};

ClipSaveResult SaveClip(const ClipRequest& request, const ClipProgress& progress = {});

// The burned-in line at a second of the clip: "2026-08-12 08:30:05   46 km/h
//   35.690626, 139.700936", each part left out where the clip has none.
std::string OverlayLine(const ClipRequest& request, const RecordingMetadata& side, double clipSeconds,
                        double clipStart);

// The GPX beside a clip.
std::filesystem::path GpxBesideClip(const std::filesystem::path& clip);

// The camera's name pattern for a clip that starts at startSeconds (the
// camera's clock): the first recording's leading letter and kind letters,
// "R260812_083005fn.mp4". Without a camera name, "clip_20260812_083005.mp4".
std::string SuggestedClipName(const std::string& firstRecordingName, std::int64_t startSeconds);

}  // namespace lkv
