// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gpx/TrackExport.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "media/DataDirStruct.h"
#include "media/RecordingMetadata.h"
#include "media/RecordingTime.h"
#include "platform/settings/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "tools/gpx/CsvWriter.h"
#include "tools/gpx/GpxWriter.h"
#include "tools/gpx/KmlWriter.h"

namespace lkv {

namespace {

// Turns a list of recordings into one track or sensor document, saves such a document, and
// proposes a file name for it. Building reads each recording's metadata and feeds the writer of
// the chosen format; saving takes the finished text, so the two steps can be run apart. The
// suggested name comes from the recordings' paths alone and opens none of them.
constexpr std::string_view kCreator = "LKV-20 Player";

// Gives nothing when the name holds no time that can be parsed or that converts to seconds.
std::optional<std::int64_t> NameSeconds(const std::filesystem::path& recording) {
    const auto time = ParseRecordingNameTime(DecodeUtf8(LowerName(recording.filename().string())));
    return time ? WallClockSeconds(*time) : std::nullopt;
}

// "2026-08-12_083000" of the camera's clock.
std::string NameStamp(std::int64_t seconds) {
    std::string iso = IsoWallClock(seconds);  // 2026-08-12T08:30:00
    // The search begins at index 10, just past the date, so only the time's colons go:
    // 2026-08-12T08:30:00 becomes 2026-08-12T083000, and index 10 is still the T that the next
    // line replaces.
    iso.erase(std::remove(iso.begin() + 10, iso.end(), ':'), iso.end());
    iso[10] = '_';
    return iso;
}

// The card: the folder that holds the recordings, above its Event or Normal.
std::string CardName(const std::filesystem::path& recording) {
    std::filesystem::path folder = recording.parent_path();
    std::string name = LowerName(folder.filename().string());
    // The comparison uses the lower-case name, but the folder's own spelling is returned:
    // CARD/EVENT/a.mp4 gives CARD. A bare file name has no parent and gives an empty string.
    if (name == "event" || name == "normal") folder = folder.parent_path();
    return folder.filename().string();
}

}  // namespace

TrackExportResult BuildTrackDocument(TrackFormat format, std::span<const std::filesystem::path> recordings,
                                     SpeedUnit unit) {
    GpxWriter gpx(kCreator);
    KmlWriter kml(kCreator);
    CsvWriter csv(unit);
    for (const std::filesystem::path& path : recordings) {
        RecordingMetadata metadata;
        // One unreadable recording ends the whole build, so no partial document is returned.
        if (!ReadRecordingMetadata(metadata, path))
            return {TrackExportStatus::kUnreadable, path.filename().string(), {}};
        const std::string name = path.filename().string();
        switch (format) {
            case TrackFormat::kGpx: gpx.AddTrack(name, metadata); break;
            case TrackFormat::kKml: kml.AddTrack(name, metadata); break;
            case TrackFormat::kCsv: csv.AddRecording(metadata); break;
        }
    }
    switch (format) {
        case TrackFormat::kGpx:
            // The count is tested before Finish; this break leaves the switch for the kNoTrack
            // result at the end.
            if (gpx.pointCount() == 0) break;
            return {TrackExportStatus::kWritten, {}, gpx.Finish()};
        case TrackFormat::kKml:
            if (kml.pointCount() == 0) break;
            return {TrackExportStatus::kWritten, {}, kml.Finish()};
        case TrackFormat::kCsv:
            if (csv.rowCount() == 0) break;
            return {TrackExportStatus::kWritten, {}, csv.Finish()};
    }
    return {TrackExportStatus::kNoTrack, {}, {}};
}

TrackExportResult SaveTrackDocument(const std::string& document, const std::filesystem::path& target) {
    // The view does not copy the document. An empty error string means success.
    const QString error = ReplaceFileAtomically(target, QByteArrayView(document.data(), qsizetype(document.size())),
                                                ReplacedFileMode::kDocument);
    if (!error.isEmpty()) return {TrackExportStatus::kWriteFailed, error.toStdString(), {}};
    return {};
}

std::string_view TrackExtension(TrackFormat format) {
    switch (format) {
        case TrackFormat::kGpx: return ".gpx";
        case TrackFormat::kKml: return ".kml";
        case TrackFormat::kCsv: return ".csv";
    }
    return ".gpx";
}

std::filesystem::path SuggestedTrackName(std::span<const std::filesystem::path> recordings, TrackFormat format) {
    std::vector<std::int64_t> starts;
    for (const auto& recording : recordings)
        if (const auto seconds = NameSeconds(recording)) starts.push_back(*seconds);
    std::string stem;
    if (!starts.empty()) {
        // Taking the minimum and maximum makes the name independent of the order of the list.
        const auto [first, last] = std::minmax_element(starts.begin(), starts.end());
        stem = NameStamp(*first);
        // Equal starts, or a single one, leave the stem without an end. Starts on different days
        // keep both dates, as in 2026-08-12_235900-2026-08-13_000100.
        if (*last != *first) {
            const std::string end = NameStamp(*last);
            // The same day is named once.
            stem += '-' + (end.compare(0, 10, stem, 0, 10) == 0 ? end.substr(11) : end);
        }
    } else if (!recordings.empty()) {
        stem = CardName(recordings.front());
    }
    // A relative path such as ../a.mp4 gives ".." as its folder name, which cannot serve as a
    // file's stem.
    if (stem.empty() || stem == "." || stem == "..") stem = "track";
    return std::filesystem::path(stem + std::string(TrackExtension(format)));
}

}  // namespace lkv
