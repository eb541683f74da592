#pragma once
// The GPS tracks of recordings as one GPX file: the document is built from
// the files first, so that nothing is asked for when there is nothing to
// save, and then written beside its target and renamed over it, so that a
// failure leaves whatever was there before.

#include <filesystem>
#include <span>
#include <string>

namespace lkv {

enum class GpxExportStatus {
    kWritten,
    kNoTrack,     // no recording has a usable fix
    kUnreadable,  // detail names the recording
    kWriteFailed  // detail says why
};

struct GpxExportResult {
    GpxExportStatus status = GpxExportStatus::kWritten;
    std::string detail;
    std::string document;  // BuildGpx's document when it succeeded
};

GpxExportResult BuildGpx(std::span<const std::filesystem::path> recordings);
GpxExportResult SaveGpx(const std::string& document, const std::filesystem::path& target);

// The save dialog's first name: the first recording's, with ".gpx".
std::filesystem::path SuggestedGpxName(const std::filesystem::path& firstRecording);

}  // namespace lkv
