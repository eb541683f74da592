// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataDirStruct.h"

#include "ContainerProbe.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace lkv {

namespace {

// Keeps the recordings of an opened card in a map keyed by lower-cased file name and hands rows to
// a list. OpenFolder leads through ScanFolder and AddFile to AddRecording, which checks name,
// duplicates and header before it stores an entry. FillList makes rows from stored entries without
// reading the disk. OpenForPlayback later reads the metadata into an entry, the getters give views
// of it, and DropSideData frees its arrays so that the next OpenForPlayback reads them again.
constexpr std::size_t kRecordingNameLength = 20;
constexpr std::size_t kMinExtensionPosition = 15;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
std::int32_t DigitPair(std::u32string_view s, std::size_t at) {
    return std::int32_t(s[at] - U'0') * 10 + std::int32_t(s[at + 1] - U'0');
}

// The first occurrence decides, so a name that also contains the extension further forward is
// refused.
bool ExtensionStartsLateEnough(std::u32string_view lowered, std::u32string_view extension) {
    const std::size_t at = lowered.find(extension);
    return at != std::u32string_view::npos && at >= kMinExtensionPosition;
}

// "fn" is tested first, so a name that contains both counts as normal.
std::uint32_t KindFromName(std::string_view lowered) {
    if (lowered.find("fn") != std::string_view::npos) return KindNormal;
    if (lowered.find("fe") != std::string_view::npos) return KindEvent;
    return 0;
}

std::string FileNameOf(const std::filesystem::path& path) {
    const std::string& text = path.native();
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace

// Characters 1 to 6 are the date and 8 to 13 the time; those at 0 and 7 may be anything.
// "f240315-142530fn.mp4" gives 2024-03-15 14:25:30.
std::optional<NameTime> ParseRecordingNameTime(std::u32string_view name) {
    if (name.size() < 14) return std::nullopt;
    // The seconds' characters are not required to be digits.
    for (std::size_t at : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11})
        if (!IsDigit(name[at])) return std::nullopt;
    const NameTime t{2000 + DigitPair(name, 1), DigitPair(name, 3),  DigitPair(name, 5),
                     DigitPair(name, 8),        DigitPair(name, 10), DigitPair(name, 12)};
    if (t.month > 12 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

DataDirStruct::~DataDirStruct() { Clear(); }

// Ends the life of every entry, and with it the pointers from OpenForPlayback and the spans from
// the getters.
void DataDirStruct::Clear() { entries_.clear(); }

void DataDirStruct::OpenFolder(const std::filesystem::path& folder, RecordingRowSink& list) {
    Clear();
    list.RemoveAllRows();
    // The folder itself comes first, so when a subfolder holds a file of the same name, the one
    // directly in the folder is kept.
    for (const std::filesystem::path& each : CardFolders(folder)) ScanFolder(each, list);
}

// The result is true for an empty or unreadable folder too; it does not tell whether a file was
// added.
bool DataDirStruct::ScanFolder(const std::filesystem::path& folder, RecordingRowSink& list) {
    for (const std::filesystem::path& file : FilesInNameOrder(folder)) AddFile(file, list);
    return true;
}

bool DataDirStruct::AddFile(const std::filesystem::path& path, RecordingRowSink& list) {
    const std::string name = LowerName(FileNameOf(path));
    if (name == "." || name == "..") return false;
    int containerKind = 0;
    if (name.find(".mp4") != std::string::npos)
        containerKind = ContainerMp4;
    else if (name.find(".mov") != std::string::npos)
        containerKind = ContainerMov;
    else
        return false;

    std::string key;
    const int result = AddRecording(path, containerKind, key);
    // AddRecording also returns 0, the value of AddRejected, for an entry it stored without a
    // kind. Such an entry stays in the catalogue but gets no row.
    if (result == AddAlreadyPresent || result == AddProbeFailed || result == AddRejected) return false;
    // The lookup cannot fail here: AddRecording sets key after storing the entry on each path that
    // gives another result.
    AppendRow(list, key, entries_.at(key));
    return true;
}

// The name rules come before the camera probe, so most unsuitable files are refused without being
// opened. nameOut is written only when an entry has been stored.
int DataDirStruct::AddRecording(const std::filesystem::path& path, int containerKind, std::string& nameOut) {
    const std::string lowered = LowerName(FileNameOf(path));
    // Decoded so that lengths and positions count characters: a letter of two bytes takes one
    // place in the 20.
    const std::u32string chars = DecodeUtf8(lowered);
    if (containerKind == ContainerMp4) {
        if (chars.size() != kRecordingNameLength || !ExtensionStartsLateEnough(chars, U".mp4")) return AddRejected;
    } else if (containerKind == ContainerMov) {
        if (!ExtensionStartsLateEnough(chars, U".mov")) return AddRejected;
        // A ".mov" name of another length is still taken if the file's first boxes have the
        // expected layout; an ".mp4" has no such second chance.
        if (chars.size() != kRecordingNameLength && !ProbeContainerLayout(path)) return AddRejected;
    } else {
        return AddRejected;
    }
    const auto time = ParseRecordingNameTime(chars);
    if (!time) return AddRejected;

    // One entry per name: a second file of the same name (in another scanned
    // folder) would share the first one's entry, so it is not taken.
    if (entries_.contains(lowered)) return AddAlreadyPresent;
    // For a ".mov" this only requires that the file opens; for an ".mp4" it checks size and
    // content.
    if (ProbeCameraFile(containerKind, path) == 0) return AddProbeFailed;

    RecordingEntry entry;
    entry.path = path;
    const std::uint32_t kind = KindFromName(lowered);
    entry.kindFlags = KindCatalogued | kind;
    entry.year = time->year;
    entry.month = time->month;
    entry.day = time->day;
    entry.hour = time->hour;
    entry.minute = time->minute;
    entry.second = time->second;
    entry.containerKind = containerKind;
    entries_.emplace(lowered, std::move(entry));
    nameOut = lowered;
    // The kind flags 2 and 4 have the same values as AddedNormal and AddedEvent, so the kind
    // serves as the result code. Changing one enum means changing the other.
    return int(kind);
}

// Rows are appended, so a caller that wants a fresh list empties it first. False means the
// catalogue is empty; true does not promise that a row matched.
bool DataDirStruct::FillList(RecordingRowSink& list, std::uint32_t kindMask, bool ascending, bool grouped) const {
    if (entries_.empty()) return false;
    if (grouped) {
        // When grouped, ascending only chooses which kind comes first: events if true, normal
        // recordings if false. Names run upwards within both groups, and kindMask is not used.
        const std::uint32_t order[] = {ascending ? KindEvent : KindNormal, ascending ? KindNormal : KindEvent};
        for (const std::uint32_t kind : order)
            for (const auto& [name, entry] : entries_)
                if (entry.kindFlags & kind) AppendRow(list, name, entry);
        return true;
    }
    auto listIfWanted = [&](const std::string& name, const RecordingEntry& entry) {
        // Entries without a kind stay out even with kKindMaskAll. Each entry also carries
        // KindCatalogued, so a mask that includes 0x20 matches both kinds.
        if (entry.HasKind() && (kindMask == kKindMaskAll || (entry.kindFlags & kindMask))) AppendRow(list, name, entry);
    };
    if (ascending)
        for (auto it = entries_.begin(); it != entries_.end(); ++it) listIfWanted(it->first, it->second);
    else
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) listIfWanted(it->first, it->second);
    return true;
}

void DataDirStruct::AppendRow(RecordingRowSink& list, const std::string& name, const RecordingEntry& entry) const {
    RecordingRow row;
    if (entry.kindFlags & KindNormal)
        row.kindText = strings_.LoadText(ids::kStrKindNormal, languageId);
    else if (entry.kindFlags & KindEvent)
        row.kindText = strings_.LoadText(ids::kStrKindEvent, languageId);
    char time[48];
    // To the second: a card holds several recordings of the same minute.
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", entry.year, entry.month, entry.day, entry.hour,
                  entry.minute, entry.second);
    row.startTime = time;
    row.name = name;
    row.fileName = FileNameOf(entry.path);
    if (row.fileName.empty()) row.fileName = name;
    list.AppendRow(row);
}

// The pointer stays good while other entries come and go, since a std::map does not move its
// elements; it ends when this entry is erased.
const RecordingEntry* DataDirStruct::Find(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// Null means the name is unknown. A failed read still returns the entry, so the caller has to look
// at its metadata; the user is told only when the file is locked.
RecordingEntry* DataDirStruct::OpenForPlayback(const std::string& name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    RecordingEntry& entry = it->second;
    const RecordingMetadata& m = entry.metadata;
    // Metadata counts as loaded only with both frames and GPS points, so a recording without GPS
    // is read again at each opening.
    if (!entry.path.empty() && !(m.videoFrameCount > 0 && m.gpsCount > 0)) {
        OpenFailure failure = OpenFailure::None;
        if (!ReadRecordingMetadata(entry.metadata, entry.path, &failure) && failure == OpenFailure::SharingViolation)
            messages_.ShowMessage(strings_.LoadText(ids::kStrFileLocked, languageId));
    }
    return &entry;
}

std::int32_t DataDirStruct::GetVideoFrameCount(const std::string& name) const {
    const RecordingEntry* entry = Find(name);
    return entry ? entry->metadata.videoFrameCount : 0;
}

std::optional<std::filesystem::path> DataDirStruct::GetPath(const std::string& name) const {
    const RecordingEntry* entry = Find(name);
    if (!entry || entry->path.empty()) return std::nullopt;
    return entry->path;
}

namespace {

template <typename T>
std::span<const T> UsedPart(const std::vector<T>& array, std::int32_t count) {
    // Tested before the cast below, where a negative count would turn into a huge size.
    if (count <= 0 || array.empty()) return {};
    // The smaller number wins: a count of 300 in an array of 600 shows 300 elements, a count of
    // 900 shows 600.
    return std::span<const T>(array.data(), std::min<std::size_t>(array.size(), std::size_t(count)));
}

}  // namespace

// The span points into the entry's own array. It must not be used after DropSideData, RemoveEntry
// or Clear, nor after an OpenForPlayback that reads the file again.
std::span<const GpsTrackPoint> DataDirStruct::GetGpsPoints(const std::string& name) const {
    const RecordingEntry* entry = Find(name);
    return entry ? UsedPart(entry->metadata.gpsPoints, entry->metadata.gpsCount) : std::span<const GpsTrackPoint>{};
}

std::span<const GSensorSample> DataDirStruct::GetGSensorSamples(const std::string& name) const {
    const RecordingEntry* entry = Find(name);
    return entry ? UsedPart(entry->metadata.gsensorSamples, entry->metadata.gsensorCount)
                 : std::span<const GSensorSample>{};
}

std::span<const std::int32_t> DataDirStruct::GetSpeedValues(const std::string& name) const {
    const RecordingEntry* entry = Find(name);
    return entry ? UsedPart(entry->metadata.speedValues, entry->metadata.speedCount) : std::span<const std::int32_t>{};
}

void DataDirStruct::DropSideData(const std::string& name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return;
    RecordingMetadata& m = it->second.metadata;
    // Swapping with an empty temporary gives the memory back, which clear() would not promise to
    // do.
    std::vector<GpsTrackPoint>().swap(m.gpsPoints);
    std::vector<GSensorSample>().swap(m.gsensorSamples);
    std::vector<std::int32_t>().swap(m.speedValues);
    // A zero here makes OpenForPlayback read the file again. The other two counts may stay,
    // because UsedPart returns nothing for an empty array.
    m.gpsCount = 0;
}

void DataDirStruct::RemoveEntry(const std::string& name) { entries_.erase(name); }

bool IsListedRecording(const std::filesystem::path& file) {
    class NoTexts final : public StringSource {
      public:
        std::string LoadText(ids::StringId, LanguageId) const override { return {}; }
    } texts;
    class NoMessages final : public UserMessages {
      public:
        void ShowMessage(const std::string&) override {}
    } messages;
    class NoRows final : public RecordingRowSink {
      public:
        void AppendRow(const RecordingRow&) override {}
        void RemoveAllRows() override {}
    } rows;
    // A catalogue of its own: one copy of the rules.
    DataDirStruct scratch(texts, messages);
    // The new catalogue is empty, so the duplicate rule cannot refuse the file and only its own
    // name and content count.
    return scratch.AddFile(file, rows);
}

// Uses the same folders and file order as OpenFolder, but probes files one at a time and leaves at
// the first match.
bool CardHoldsRecording(const std::filesystem::path& folder) {
    for (const std::filesystem::path& each : CardFolders(folder))
        for (const std::filesystem::path& file : FilesInNameOrder(each))
            if (IsListedRecording(file)) return true;
    return false;
}

}  // namespace lkv
