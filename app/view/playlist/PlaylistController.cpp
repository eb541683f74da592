// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playlist/PlaylistController.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "media/CardFolders.h"
#include "media/drive/RecordingEvents.h"
#include "platform/messages/DebugChannel.h"

namespace lkv {

// Rows the catalogue appends during a scan: only those the current filter
// shows reach the list, and the batch learns its first row.
class PlaylistController::AddedRows final : public RecordingRowSink {
  public:
    AddedRows(PlaylistController& owner, ScanBatch& batch) : owner_(owner), batch_(batch) {}
    void AppendRow(const RecordingRow& row) override {
        if (!owner_.Shows(row.name)) return;
        owner_.list_.AppendRow(row);
        if (batch_.firstAdded.empty()) {
            batch_.firstAdded = row.name;
            DebugLine("playlist: first row listed");
        }
    }
    void RemoveAllRows() override { owner_.list_.RemoveAllRows(); }

  private:
    PlaylistController& owner_;
    ScanBatch& batch_;
};

PlaylistController::PlaylistController(DataDirStruct& catalogue, PlaylistListView& list, PlaylistDialogs& dialogs,
                                       PlaylistPlayback& playback, NowPlaying& now, PostTask post)
    : catalogue_(catalogue),
      list_(list),
      dialogs_(dialogs),
      playback_(playback),
      now_(now),
      post_(std::move(post)),
      marks_(catalogue_, list_, post_,
             [](const std::filesystem::path& path) { return !ReadRecordingEvents(path).empty(); }),
      self_(std::make_shared<PlaylistController*>(this)) {}

PlaylistController::~PlaylistController() = default;

void PlaylistController::SetEventReader(RowEventMarks::EventReader reader) {
    marks_.SetReader(std::move(reader));
    if (!Scanning()) marks_.MarkRows();
}

void PlaylistController::MarkRow(int row) {
    const int mark = list_.SelectionMark();
    if (mark >= 0) list_.SetRowSelected(mark, false);
    list_.SetRowSelected(row, true);
    list_.SetSelectionMark(row);
    list_.EnsureRowVisible(row);
}

// --- opening

void PlaylistController::OpenFolderCommand() {
    // Cancel keeps the playlist as it is.
    if (const auto folder = dialogs_.ChooseFolder()) OpenFolderPath(*folder);
}

void PlaylistController::OpenFolderPath(const std::filesystem::path& folder) {
    if (!folder.empty() && !CardHoldsRecording(folder)) {
        // Nothing to list: the playlist, and what plays, stay as they were.
        DebugLine("playlist: no recordings in " + folder.native());
        dialogs_.ShowMessage(ids::kStrNoRecordingsInFolder, folder.native());
        return;
    }
    DebugLine("playlist: opening a folder");
    playback_.StopCommand();
    // Whatever was still being scanned belongs to the card being replaced.
    batches_.clear();
    building_.reset();
    list_.RemoveAllRows();
    catalogue_.Clear();
    // The stop left the name that played to be selected again: it is not on the new card.
    now_.lastSelectedPath.clear();
    // Another card may hold other files under the same paths.
    marks_.Forget();
    listFilter_ = kKindMaskAll;
    sortAscending_ = true;
    grouped_ = false;
    if (folder.empty()) return;
    // All three folders are one batch: one recording starts, after the last.
    ScanBatch batch;
    batch.items.push_back({folder, ScanItem::Kind::kCard});
    Enqueue(std::move(batch));
    if (onFolderOpened) onFolderOpened(folder);
}

void PlaylistController::OpenFilesCommand() {
    const std::vector<std::filesystem::path> files = dialogs_.ChooseFiles();
    if (files.empty()) return;
    ShowAllBeforeAdding();
    ScanBatch batch;
    for (const auto& path : files) batch.items.push_back({path, ScanItem::Kind::kFile});
    Enqueue(std::move(batch));
}

void PlaylistController::OpenPaths(const std::vector<std::filesystem::path>& paths) {
    DebugLine("playlist: opening " + std::to_string(paths.size()) + " paths");
    DropBegin();
    for (const auto& path : paths) {
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) continue;
        DropItem(std::filesystem::absolute(path, ec), std::filesystem::is_directory(status));
    }
    DropEnd();
}

void PlaylistController::DropBegin() {
    if (building_) Enqueue(std::move(*std::exchange(building_, std::nullopt)));
    ShowAllBeforeAdding();
    building_.emplace();
}

void PlaylistController::DropItem(const std::filesystem::path& path, bool isFolder) {
    if (path.empty()) return;
    if (!building_) building_.emplace();
    // Only remembered here: the drop returns at once, the scan runs later. A
    // dropped folder is read as the folder browser reads a card.
    building_->items.push_back({path, isFolder ? ScanItem::Kind::kCard : ScanItem::Kind::kFile});
}

void PlaylistController::DropEnd() {
    if (!building_) return;
    Enqueue(std::move(*std::exchange(building_, std::nullopt)));
}

void PlaylistController::ShowAllBeforeAdding() {
    // New rows are appended unfiltered; the old ones must not stay hidden
    // under a menu that then claims to show all.
    if (listFilter_ != kKindMaskAll) SetFilter(kKindMaskAll);
}

void PlaylistController::Enqueue(ScanBatch batch) {
    batches_.push_back(std::move(batch));
    // The scan comes first: the list and its first picture are what the
    // user waits for.
    marks_.SetHeld(true);
    if (post_) {
        ScheduleTurn();
        return;
    }
    while (!batches_.empty()) RunTurn();
}

void PlaylistController::ScheduleTurn() {
    if (!post_ || turnPosted_) return;
    turnPosted_ = true;
    post_([weak = std::weak_ptr<PlaylistController*>(self_)] {
        if (const auto self = weak.lock()) (*self)->RunTurn();
    });
}

void PlaylistController::RunTurn() {
    turnPosted_ = false;
    int budget = kFilesPerTurn;
    while (!batches_.empty() && budget > 0) {
        ScanBatch& batch = batches_.front();
        if (batch.items.empty()) {
            const std::string first = std::move(batch.firstAdded);
            const int leftOut = batch.leftOut;
            batches_.pop_front();
            DebugLine("playlist: " + std::to_string(list_.RowCount()) + " rows listed");
            if (leftOut > 0) DebugLine("playlist: " + std::to_string(leftOut) + " files left out");
            list_.ShowLeftOut(leftOut);
            DebugRows();
            // Found by name: rows may have been deleted while the scan ran.
            if (const int row = first.empty() ? -1 : FindRow(first); row >= 0) playback_.PlayRow(row);
            if (batches_.empty()) {
                marks_.MarkRows();
                marks_.SetHeld(false);
            }
            break;
        }
        const ScanItem item = std::move(batch.items.front());
        batch.items.pop_front();
        --budget;
        if (item.kind == ScanItem::Kind::kCard) {
            const auto folders = CardFolders(item.path);
            for (auto it = folders.rbegin(); it != folders.rend(); ++it)
                batch.items.push_front({*it, ScanItem::Kind::kFolder});
            continue;
        }
        if (item.kind == ScanItem::Kind::kFolder) {
            const auto files = FilesInNameOrder(item.path);
            for (auto it = files.rbegin(); it != files.rend(); ++it)
                batch.items.push_front({*it, ScanItem::Kind::kFile});
            continue;
        }
        AddedRows rows(*this, batch);
        if (!catalogue_.AddFile(item.path, rows) && LeftOut(item.path)) ++batch.leftOut;
    }
    if (!batches_.empty()) ScheduleTurn();
}

bool PlaylistController::Shows(const std::string& name) const {
    if (listFilter_ == kKindMaskAll) return true;
    const auto& entries = catalogue_.Entries();
    const auto it = entries.find(name);
    return it != entries.end() && (it->second.kindFlags & listFilter_) != 0;
}

bool PlaylistController::LeftOut(const std::filesystem::path& file) const {
    // Counted: what looks like a recording but is none (another camera's,
    // empty, damaged) and whatever is not a plain file (a FIFO, a device).
    // Not counted: the camera's own settings files, and a name already
    // listed from another folder.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!ec && !std::filesystem::is_regular_file(status)) return true;
    const std::string name = LowerName(file.filename().native());
    if (name.find(".mp4") == std::string::npos && name.find(".mov") == std::string::npos) return false;
    return !catalogue_.Entries().contains(name);
}

// --- filter and order

std::vector<MenuItem> PlaylistController::FilterMenuItems() const {
    return {
        {cmd::kFilterAll, ids::kStrKindAll, listFilter_ == kKindMaskAll},
        {cmd::kFilterNormal, ids::kStrKindNormal, listFilter_ == KindNormal},
        {cmd::kFilterEvent, ids::kStrKindEvent, listFilter_ == KindEvent},
    };
}

void PlaylistController::FilterMenu(ScreenPoint at) {
    const std::vector<MenuItem> items = FilterMenuItems();
    const auto chosen = dialogs_.TrackMenu(items, at);
    if (!chosen) return;
    if (*chosen == cmd::kFilterAll) SetFilter(kKindMaskAll);
    if (*chosen == cmd::kFilterNormal) SetFilter(KindNormal);
    if (*chosen == cmd::kFilterEvent) SetFilter(KindEvent);
}

void PlaylistController::SetFilter(std::uint32_t kindMask) {
    listFilter_ = kindMask;
    sortAscending_ = true;
    RememberSelection();
    RefillList(false);
    Reselect();
}

void PlaylistController::Sort(int x, int) {
    if (list_.RowCount() <= 1) return;
    const auto [left, right] = list_.KindColumnSpan();
    const bool grouped = listFilter_ == kKindMaskAll && x >= left && x < right;
    sortAscending_ = !sortAscending_;
    RememberSelection();
    RefillList(grouped);
    Reselect();
}

void PlaylistController::RememberSelection() {
    if (!now_.currentPath.empty()) return;
    const std::vector<int> selected = list_.SelectedRows();
    if (selected.empty()) return;
    const int mark = list_.SelectionMark();
    const bool markSelected = std::ranges::find(selected, mark) != selected.end();
    now_.lastSelectedPath = list_.RowName(markSelected ? mark : selected.front());
}

void PlaylistController::RefillList(bool grouped) {
    grouped_ = grouped;
    list_.RemoveAllRows();
    catalogue_.FillList(list_, listFilter_, sortAscending_, grouped);
    // The new rows take the marks already known; the rest are queued again.
    marks_.MarkRows();
}

int PlaylistController::FindRow(const std::string& name) const {
    if (name.empty()) return -1;
    for (int row = 0, count = list_.RowCount(); row < count; ++row)
        if (list_.RowName(row) == name) return row;
    return -1;
}

void PlaylistController::Reselect() {
    const std::string current = now_.currentPath;
    const int found = FindRow(current.empty() ? now_.lastSelectedPath : current);
    if (found >= 0) {
        if (!current.empty()) {
            const int mark = list_.SelectionMark();
            if (mark >= 0) list_.SetRowSelected(mark, false);
            now_.currentIndex = found;
        }
        list_.SetRowSelected(found, true);
        list_.SetSelectionMark(found);
        list_.EnsureRowVisible(found);
    } else if (!current.empty()) {
        // The playing row is filtered away: no other row may pose as it.
        now_.currentIndex = -1;
    }
    list_.Repaint();
    DebugRows();
}

void PlaylistController::DebugRows() const {
    // The order and the playing row, which a screen of five rows cannot show.
    if (!DebugChannelEnabled()) return;
    std::string line = "playlist: filter " + std::to_string(listFilter_) +
                       (sortAscending_ ? ", ascending" : ", descending") + (grouped_ ? ", grouped" : "") +
                       ", current " + std::to_string(now_.currentIndex) + ", rows";
    for (int row = 0, count = list_.RowCount(); row < count; ++row) line += " " + list_.RowName(row);
    DebugLine(line);
}

// --- deleting

void PlaylistController::DeleteSelectedRows() {
    const std::vector<int> selected = list_.SelectedRows();
    if (selected.empty()) return;
    // Taken from the bottom up so that the remaining indices stay valid; the
    // rows are the same as when the first selected row is taken each time.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int row = *it;
        const std::string name = list_.RowName(row);
        const std::string current = now_.currentPath;
        if (!current.empty() && name == current) {
            playback_.StopCommand();
            now_.lastSelectedPath.clear();
        } else if (name == now_.lastSelectedPath) {
            now_.lastSelectedPath.clear();
        }
        // Only the catalogue entry and the row go; the file stays on the card.
        catalogue_.RemoveEntry(name);
        list_.RemoveRow(row);
    }
    // Where the last row would have gone had they been taken top down.
    const int lastDeleted = selected.back() - int(selected.size() - 1);
    if (now_.currentPath.empty() && list_.RowCount() > 0)
        now_.lastSelectedPath = list_.RowName(std::clamp(lastDeleted - 1, 0, list_.RowCount() - 1));
    Reselect();
}

void PlaylistController::DeleteKey() {
    if (playback_.FullScreen()) return;
    DebugLine("DEL!!DEL!!DEL!!DEL!!");
    DeleteSelectedRows();
}

}  // namespace lkv
