// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recordings' side data as one file, GPX or KML (the GPS tracks) or CSV (the
// G-sensor samples): the document is built from the files first, so that
// nothing is asked for when there is nothing to save, and then written beside
// its target and renamed over it, so that a failure leaves whatever was there
// before.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "media/SpeedUnit.h"

namespace lkv {

enum class TrackFormat { kGpx, kKml, kCsv };

enum class TrackExportStatus {
    kWritten,
    kNoTrack,     // no recording has a real fix (GPX, KML) or a G-sensor sample (CSV)
    kUnreadable,  // detail names the recording
    kWriteFailed  // detail says why
};

struct TrackExportResult {
    TrackExportStatus status = TrackExportStatus::kWritten;
    std::string detail;
    std::string document;  // BuildTrackDocument's document when it succeeded
};

// unit: of the CSV's speed column; the tracks carry theirs in their own units.
TrackExportResult BuildTrackDocument(TrackFormat format, std::span<const std::filesystem::path> recordings,
                                     SpeedUnit unit = SpeedUnit::kKmh);
TrackExportResult SaveTrackDocument(const std::string& document, const std::filesystem::path& target);

// ".gpx", ".kml" or ".csv".
std::string_view TrackExtension(TrackFormat format);

// The save dialog's first name: the span of the recordings' start times in
// their names ("2026-08-12_083000-083110.gpx"); without any, the card's
// folder name; else "track".
std::filesystem::path SuggestedTrackName(std::span<const std::filesystem::path> recordings, TrackFormat format);

}  // namespace lkv
