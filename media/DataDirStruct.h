// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue of the recordings of the opened card or folder.

#include "CardFolders.h"
#include "CatalogueHost.h"
#include "RecordingMetadata.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace lkv {

enum KindFlags : std::uint32_t {
    KindNormal = 2,
    KindEvent = 4,
    KindCatalogued = 0x20,  // set on every entry
};

inline constexpr std::uint32_t kKindMaskAll = 127;

struct RecordingEntry {
    std::filesystem::path path;
    std::uint32_t kindFlags = 0;
    std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    RecordingMetadata metadata;
    std::int32_t containerKind = 0;

    bool HasKind() const { return (kindFlags & (KindNormal | KindEvent)) != 0; }
};

// Result codes of DataDirStruct::AddRecording.
enum AddResult : int {
    AddRejected = 0,  // the name does not fit, or the entry has no kind
    AddAlreadyPresent = 1,
    AddedNormal = 2,
    AddedEvent = 4,
    AddProbeFailed = 8,
};

// Date and time fields read out of a 20-character recording name.
struct NameTime {
    std::int32_t year, month, day, hour, minute, second;
};
std::optional<NameTime> ParseRecordingNameTime(std::u32string_view name);

class DataDirStruct {
  public:
    DataDirStruct(const StringSource& strings, UserMessages& messages) : strings_(strings), messages_(messages) {}
    virtual ~DataDirStruct();
    DataDirStruct(const DataDirStruct&) = delete;
    DataDirStruct& operator=(const DataDirStruct&) = delete;

    LanguageId languageId = kLangEnglish;

    void Clear();
    // Empties catalogue and list, then scans the card's folders (CardFolders).
    void OpenFolder(const std::filesystem::path& folder, RecordingRowSink& list);
    // The files directly inside folder, in name order (FilesInNameOrder).
    bool ScanFolder(const std::filesystem::path& folder, RecordingRowSink& list);
    bool AddFile(const std::filesystem::path& path, RecordingRowSink& list);
    int AddRecording(const std::filesystem::path& path, int containerKind, std::string& nameOut);
    bool FillList(RecordingRowSink& list, std::uint32_t kindMask, bool ascending, bool grouped) const;

    RecordingEntry* OpenForPlayback(const std::string& name);
    std::int32_t GetVideoFrameCount(const std::string& name) const;
    std::optional<std::filesystem::path> GetPath(const std::string& name) const;
    std::span<const GpsTrackPoint> GetGpsPoints(const std::string& name) const;
    std::span<const GSensorSample> GetGSensorSamples(const std::string& name) const;
    std::span<const std::int32_t> GetSpeedValues(const std::string& name) const;
    void DropSideData(const std::string& name);
    void RemoveEntry(const std::string& name);

    // Catalogue order: ascending lower-cased names.
    const std::map<std::string, RecordingEntry>& Entries() const { return entries_; }

  private:
    void AppendRow(RecordingRowSink& list, const std::string& name, const RecordingEntry& entry) const;
    const RecordingEntry* Find(const std::string& name) const;

    const StringSource& strings_;
    UserMessages& messages_;
    std::map<std::string, RecordingEntry> entries_;
};

// Whether a catalogue would list the file as a recording: the same name,
// header and kind rules as AddFile, without keeping anything.
bool IsListedRecording(const std::filesystem::path& file);

// Whether opening the card folder would list any recording (CardFolders).
// Stops at the first one found.
bool CardHoldsRecording(const std::filesystem::path& folder);

}  // namespace lkv
