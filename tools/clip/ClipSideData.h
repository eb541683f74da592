// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The side data of a clip: its stretch of each recording's GPS fixes,
// G-sensor samples and speed figures, and the camera's boxes that carry them,
// so that the clip opens with its map, speed and trace like a recording.

#include "media/RecordingMetadata.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lkv {

struct ClipPiece {
    const RecordingMetadata* metadata = nullptr;
    double durationSeconds = 0;  // the whole recording's
    double fromSeconds = 0;      // the stretch within it
    double toSeconds = 0;
};

// One GPS point and speed figure per second of the clip, the G-sensor samples
// that fall within each stretch.
RecordingMetadata CutSideData(std::span<const ClipPiece> pieces);

// The camera boxes "GPSR", "SENS" and "SPDP" of the side data. The camera's
// "GPSR" holds fewer than 1000 sentences: a longer clip carries no GPS box.
std::vector<std::byte> SideDataBoxes(const RecordingMetadata& side);

// An RMC sentence that reads back as the point: a copied point as a warning
// ('V'), which the reader turns into the same copy of the fix before it.
std::string RmcSentenceOf(const GpsTrackPoint& point);

}  // namespace lkv
