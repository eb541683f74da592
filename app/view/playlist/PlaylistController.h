// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist's commands without widgets: opening a folder or files, file
// drops, the filter menu, header sorting and grouping, finding the playing
// row again after a refill, and deleting rows (never files). The main view
// owns one and routes its messages and commands to it; playback is asked
// through PlaylistPlayback, and what plays is read from NowPlaying.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/view/playback/NowPlaying.h"
#include "app/view/playlist/PostTask.h"
#include "app/view/playlist/RowEventMarks.h"
#include "media/DataDirStruct.h"
#include "panels/playlist/PlaylistPorts.h"

namespace lkv {

// What the playlist needs from playback (the view's playback controller).
class PlaylistPlayback {
  public:
    virtual ~PlaylistPlayback() = default;
    // Stops and closes the open recording (NowPlaying: no row, no name, the
    // name to select again is the one that played); nothing without one.
    virtual void StopCommand() = 0;
    // Opens and plays the recording of that row; false when it did not start.
    virtual bool PlayRow(int row) = 0;
    // Whether a player slot is shown full screen.
    virtual bool FullScreen() const = 0;
};


class PlaylistController {
  public:
    // Files added per turn of the event loop while a scan runs: about a
    // millisecond of reading, and few enough turns that the list's relayout
    // after each one stays cheap on a card of thousands.
    static constexpr int kFilesPerTurn = 64;

    // Everything is borrowed and must outlive the controller; now is shared
    // with playback. Without post, scans run to their end inside the call
    // that starts them.
    PlaylistController(DataDirStruct& catalogue, PlaylistListView& list, PlaylistDialogs& dialogs,
                       PlaylistPlayback& playback, NowPlaying& now, PostTask post = {});
    ~PlaylistController();
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    // --- what playback asks of the playlist
    int RowCount() const { return list_.RowCount(); }
    std::string RowName(int row) const { return list_.RowName(row); }
    int SelectionMark() const { return list_.SelectionMark(); }
    int SelectedCount() const { return int(list_.SelectedRows().size()); }
    // The playing row: the marked row loses its selection, row is selected,
    // marked and scrolled into view.
    void MarkRow(int row);
    void RepaintList() { list_.Repaint(); }

    std::uint32_t listFilter() const { return listFilter_; }
    bool sortAscending() const { return sortAscending_; }
    bool Scanning() const { return !batches_.empty() || building_.has_value(); }

    // How a recording is found to hold an event (the threshold's reader);
    // what was known under the old one is forgotten.
    void SetEventReader(RowEventMarks::EventReader reader);
    const RowEventMarks& eventMarks() const { return marks_; }

    // --- commands and messages
    void OpenFolderCommand();                                         // 32777
    void OpenFolderPath(const std::filesystem::path& folder);         // 10002
    void OpenFilesCommand();                                          // 32778
    void OpenPaths(const std::vector<std::filesystem::path>& paths);  // command line, second start
    void DropBegin();                                                 // 10014
    void DropItem(const std::filesystem::path& path, bool isFolder);  // 10015
    void DropEnd();                                                   // 10016
    void FilterMenu(ScreenPoint at);                                  // 10005
    void SetFilter(std::uint32_t kindMask);                           // 32775 (127), 32771 (2), 32772 (4)
    void Sort(int x, int y);                                          // 10006, header coordinates
    void Reselect();
    void DeleteSelectedRows();  // the panel's remove button
    void DeleteKey();           // Delete in the panel: nothing while full screen

    // Told each folder opened (not a dropped one among others), after the
    // scan has started; the view remembers it.
    std::function<void(const std::filesystem::path&)> onFolderOpened;

    // The filter menu's items with the current one checked.
    std::vector<MenuItem> FilterMenuItems() const;

  private:
    struct ScanItem {
        enum class Kind { kFile, kFolder, kCard };  // a card: its root, Event and Normal
        std::filesystem::path path;
        Kind kind = Kind::kFile;
    };
    struct ScanBatch {
        std::deque<ScanItem> items;
        std::string firstAdded;  // the batch's first appended row: it plays at the end
        int leftOut;             // files the user may have looked for that are not listed
        // Not a member initialiser: clang cannot use one of a nested class
        // inside its enclosing class (for the optional below).
        ScanBatch() : leftOut(0) {}
    };
    class AddedRows;

    void RememberSelection();
    void RefillList(bool grouped);
    void ShowAllBeforeAdding();
    void Enqueue(ScanBatch batch);
    void RunTurn();
    void ScheduleTurn();
    bool Shows(const std::string& name) const;
    bool LeftOut(const std::filesystem::path& file) const;
    int FindRow(const std::string& name) const;
    void DebugRows() const;

    DataDirStruct& catalogue_;
    PlaylistListView& list_;
    PlaylistDialogs& dialogs_;
    PlaylistPlayback& playback_;
    NowPlaying& now_;
    PostTask post_;

    std::uint32_t listFilter_ = kKindMaskAll;
    bool sortAscending_ = true;
    bool grouped_ = false;

    std::deque<ScanBatch> batches_;
    std::optional<ScanBatch> building_;  // the drop between 10014 and 10016
    bool turnPosted_ = false;
    RowEventMarks marks_;
    // Posted turns hold a weak reference: a turn arriving after the
    // controller is gone does nothing.
    std::shared_ptr<PlaylistController*> self_;
};

}  // namespace lkv
