// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/PlaybackCatalogue.h"

#include "media/ByteSource.h"
#include "media/DataDirStruct.h"

namespace lkv {

// Turns a catalogue name into a path, a trial opening of the file and the side data behind the
// spans that playback reads. DropSideData ends what ReadSideData gave, so a caller lets go of its
// spans first.
FileAccess CheckRecordingAccess(const std::filesystem::path& path) {
    const FileSource file(path, FileLock::Shared);
    if (file.IsOpen()) return FileAccess::kReadable;
    return file.Failure() == OpenFailure::SharingViolation ? FileAccess::kLocked : FileAccess::kUnreadable;
}

std::optional<std::filesystem::path> CatalogueRecordings::PathOf(const std::string& name) const {
    return catalogue_.GetPath(name);
}

RecordingSideData CatalogueRecordings::ReadSideData(const std::string& name) {
    const RecordingEntry* entry = catalogue_.OpenForPlayback(name);
    // The null test comes before the date fields of the entry are read below; an unknown name
    // returns an empty result.
    if (!entry) return {};
    // The spans honour the counts, which may be below the arrays' sizes.
    return {catalogue_.GetVideoFrameCount(name), catalogue_.GetGpsPoints(name), catalogue_.GetGSensorSamples(name),
            catalogue_.GetSpeedValues(name),
            playback::WallTime{entry->year, entry->month, entry->day, entry->hour, entry->minute, entry->second}};
}

void CatalogueRecordings::DropSideData(const std::string& name) { catalogue_.DropSideData(name); }

}  // namespace lkv
