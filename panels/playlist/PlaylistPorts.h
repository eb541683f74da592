// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the playlist's controller needs from the screen: the list of rows and
// the dialogs that ask the user. Plain interfaces, so the controller runs
// without widgets; the panel and the view answer them with the real ones.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/CatalogueHost.h"
#include "platform/MessageIds.h"
#include "platform/StringIds.h"

namespace lkv {

// The playlist rows. Each row's key is its catalogue name.
class PlaylistListView : public RecordingRowSink {
  public:
    virtual int RowCount() const = 0;
    virtual std::string RowName(int row) const = 0;     // empty when out of range
    virtual std::vector<int> SelectedRows() const = 0;  // ascending
    virtual int SelectionMark() const = 0;              // the focused row; -1 for none
    virtual void SetRowSelected(int row, bool selected) = 0;
    virtual void SetSelectionMark(int row) = 0;
    virtual void EnsureRowVisible(int row) = 0;
    virtual void RemoveRow(int row) = 0;
    // The kind column's left and right edge, in the coordinates of a header click.
    virtual std::pair<int, int> KindColumnSpan() const = 0;
    virtual void Repaint() = 0;
    // The one line under the rows that counts the files the last scan left
    // out; none shows for 0.
    virtual void ShowLeftOut(int files) = 0;
    // The mark of a row whose recording holds a G-sensor event; a row shows
    // none until this is called for it.
    virtual void SetEventMark(int row, bool holdsEvent) = 0;
};

struct MenuItem {
    cmd::CommandId command = 0;
    ids::StringId text = 0;
    bool checked = false;
    std::string label = {};  // shown in place of the text when not empty (a folder's path)
    bool enabled = true;
    std::vector<MenuItem> submenu = {};  // not empty: the item opens these
};

struct ScreenPoint {
    int x = 0, y = 0;
};

class PlaylistDialogs {
  public:
    virtual ~PlaylistDialogs() = default;
    // Nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseFolder() = 0;
    // Empty when the user cancelled.
    virtual std::vector<std::filesystem::path> ChooseFiles() = 0;
    // A pop-up menu at a screen point; the chosen item's command, or nothing.
    virtual std::optional<cmd::CommandId> TrackMenu(std::span<const MenuItem> items, ScreenPoint at) = 0;
    // An OK box: the string, a blank line and detail (a path, as its bytes).
    virtual void ShowMessage(ids::StringId text, const std::string& detail) = 0;
};

// The patterns of the open-files dialog's three filters (video, MP4, MOV).
// Matching is case-sensitive and a FAT card may list upper-case extensions,
// so both cases are named.
inline constexpr const char* kOpenFilesPatterns[3] = {"*.mp4 *.MP4 *.mov *.MOV", "*.mp4 *.MP4", "*.mov *.MOV"};

}  // namespace lkv
