// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist's "Export GPX…", "Export KML…" and "Export CSV…": the side data
// of the selected rows' recordings into one file the user names. Without
// widgets; the view answers the selection, the save dialog and the message box.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/StringIds.h"
#include "tools/gpx/TrackExport.h"

namespace lkv {

struct TrackExportIo {
    // The selected rows' recordings, top row first.
    std::function<std::vector<std::filesystem::path>()> selectedRecordings;
    // The save dialog, opened on the suggested name; nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& suggested)> chooseTarget;
    // A message box: the string, and a reason to follow it (may be empty).
    std::function<void(ids::StringId message, const std::string& reason)> showError;
};

// The menu text and the messages of one format.
struct TrackExportTexts {
    ids::StringId menu;
    ids::StringId nothingToExport;
    ids::StringId saveFailed;
};
TrackExportTexts TextsOf(TrackFormat format);

// What came of it; nothing when the user cancelled the dialog. unit: of the
// CSV's speed column.
std::optional<TrackExportStatus> RunTrackExport(TrackFormat format, const TrackExportIo& io,
                                                SpeedUnit unit = SpeedUnit::kKmh);

}  // namespace lkv
