/*
 * Builds the GPX document from the selected recordings first and asks for a target only once there
 * is something to save, so a selection without a track ends in a message and not in a save dialog.
 */
#include "app/view/playlist/GpxExportCommand.h"

namespace lkv {

std::optional<GpxExportStatus> RunGpxExport(const GpxExportIo& io) {
    const std::vector<std::filesystem::path> recordings = io.selectedRecordings();
    // An empty selection becomes kNoTrack without a call to BuildGpx; recordings.front() below
    // relies on this, since that status returns early.
    GpxExportResult built =
        recordings.empty() ? GpxExportResult{GpxExportStatus::kNoTrack, {}, {}} : BuildGpx(recordings);
    switch (built.status) {
        case GpxExportStatus::kWritten: break;
        case GpxExportStatus::kNoTrack: io.showError(ids::kStrGpxNoTrack, {}); return built.status;
        case GpxExportStatus::kUnreadable:
            io.showError(ids::kStrGpxSaveFailed, built.detail + ": cannot be read");
            return built.status;
        case GpxExportStatus::kWriteFailed: io.showError(ids::kStrGpxSaveFailed, built.detail); return built.status;
    }
    const std::optional<std::filesystem::path> target = io.chooseTarget(SuggestedGpxName(recordings.front()));
    if (!target) return std::nullopt;
    const GpxExportResult saved = SaveGpx(built.document, *target);
    if (saved.status != GpxExportStatus::kWritten) io.showError(ids::kStrGpxSaveFailed, saved.detail);
    return saved.status;
}

}  // namespace lkv
