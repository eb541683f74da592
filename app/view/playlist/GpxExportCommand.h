#pragma once
// The playlist's "Export GPX…": the GPS tracks of the selected rows' recordings
// into one GPX file the user names. Without widgets; the view answers the
// selection, the save dialog and the message box.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/StringIds.h"
#include "tools/gpx/GpxExport.h"

namespace lkv {

struct GpxExportIo {
    // The selected rows' recordings, top row first.
    std::function<std::vector<std::filesystem::path>()> selectedRecordings;
    // The save dialog, opened on the suggested name; nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& suggested)> chooseTarget;
    // A message box: the string, and a reason to follow it (may be empty).
    std::function<void(ids::StringId message, const std::string& reason)> showError;
};

// What came of it; nothing when the user cancelled the dialog.
std::optional<GpxExportStatus> RunGpxExport(const GpxExportIo& io);

}  // namespace lkv
