/*
 * Turns recordings into one GPX text in memory, saves such a text to disk and proposes a file name
 * for it. BuildGpx and SaveGpx report through the same result type, so a caller checks the status
 * of the first before passing its document to the second.
 */
#include "tools/gpx/GpxExport.h"

#include "media/RecordingMetadata.h"
#include "platform/settings/AtomicFile.h"
#include "tools/gpx/GpxWriter.h"

namespace lkv {

GpxExportResult BuildGpx(std::span<const std::filesystem::path> recordings) {
    GpxWriter writer("LKV-20 Player");
    for (const std::filesystem::path& path : recordings) {
        RecordingMetadata metadata;
        // One unreadable recording ends the whole export, and the tracks collected so far are
        // dropped.
        if (!ReadRecordingMetadata(metadata, path)) return {GpxExportStatus::kUnreadable, path.filename().string(), {}};
        writer.AddTrack(path.filename().string(), metadata);
    }
    // Tested only after all recordings, so some may lack fixes as long as one has a usable one. An
    // empty list also ends here.
    if (writer.pointCount() == 0) return {GpxExportStatus::kNoTrack, {}, {}};
    return {GpxExportStatus::kWritten, {}, writer.Finish()};
}

GpxExportResult SaveGpx(const std::string& document, const std::filesystem::path& target) {
    const QString error = ReplaceFileAtomically(target, QByteArrayView(document.data(), qsizetype(document.size())),
                                                ReplacedFileMode::kDocument);
    if (!error.isEmpty()) return {GpxExportStatus::kWriteFailed, error.toStdString(), {}};
    return {};
}

std::filesystem::path SuggestedGpxName(const std::filesystem::path& firstRecording) {
    std::filesystem::path name = firstRecording.filename();
    // A path that ends in a separator has no file name.
    if (name.empty()) return "track.gpx";
    return name.replace_extension(".gpx");
}

}  // namespace lkv
