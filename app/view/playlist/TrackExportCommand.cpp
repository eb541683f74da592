// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playlist/TrackExportCommand.h"

namespace lkv {

// Builds the export fully in memory before asking where it should go, so a selection without a
// track or an unreadable recording is reported before a save dialog opens. The format first picks
// the texts, then the document is built, the target chosen and the file saved, with the selection,
// dialog and message box reached through the io callbacks. A failed build or save shows one box; a
// cancelled dialog shows none.
TrackExportTexts TextsOf(TrackFormat format) {
    switch (format) {
        case TrackFormat::kGpx: return {ids::kStrMenuExportGpx, ids::kStrGpxNoTrack, ids::kStrGpxSaveFailed};
        case TrackFormat::kKml: return {ids::kStrMenuExportKml, ids::kStrKmlNoTrack, ids::kStrGpxSaveFailed};
        case TrackFormat::kCsv: return {ids::kStrMenuExportCsv, ids::kStrCsvNoSamples, ids::kStrCsvSaveFailed};
    }
    // Reached only by a value outside the enumerators; it gets the GPX texts.
    return {ids::kStrMenuExportGpx, ids::kStrGpxNoTrack, ids::kStrGpxSaveFailed};
}

std::optional<TrackExportStatus> RunTrackExport(TrackFormat format, const TrackExportIo& io, SpeedUnit unit) {
    const TrackExportTexts texts = TextsOf(format);
    const std::vector<std::filesystem::path> recordings = io.selectedRecordings();
    // An empty selection never reaches the builder and ends with the same message as recordings
    // without a track.
    TrackExportResult built = recordings.empty() ? TrackExportResult{TrackExportStatus::kNoTrack, {}, {}}
                                                 : BuildTrackDocument(format, recordings, unit);
    switch (built.status) {
        case TrackExportStatus::kWritten: break;
        case TrackExportStatus::kNoTrack: io.showError(texts.nothingToExport, {}); return built.status;
        case TrackExportStatus::kUnreadable:
            io.showError(texts.saveFailed, built.detail + ": cannot be read");
            return built.status;
        case TrackExportStatus::kWriteFailed: io.showError(texts.saveFailed, built.detail); return built.status;
    }
    const std::optional<std::filesystem::path> target = io.chooseTarget(SuggestedTrackName(recordings, format));
    // Cancelling is no failure, so it has no status and no box.
    if (!target) return std::nullopt;
    const TrackExportResult saved = SaveTrackDocument(built.document, *target);
    if (saved.status != TrackExportStatus::kWritten) io.showError(texts.saveFailed, saved.detail);
    return saved.status;
}

}  // namespace lkv
