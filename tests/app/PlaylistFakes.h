// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist controller's list and dialogs as fakes: a list that keeps its
// rows, selection and mark in plain containers, and dialogs that answer what
// the test put in them.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "panels/playlist/PlaylistPorts.h"

namespace lkv::test {

// Stands in for the playlist's view and dialog ports, so a test can drive the controller without
// widgets and read the outcome from public fields. Rows and marks are parallel vectors: appending,
// removing or clearing rows changes both, so one index serves both. Calls that ask for an effect
// on screen, such as a repaint or scrolling a row into view, only leave a count or the last value
// given. The dialogs work in two directions: the test sets the answers before the call and
// afterwards reads what was asked.
class FakeList final : public PlaylistListView {
  public:
    void AppendRow(const RecordingRow& row) override {
        rows.push_back(row);
        marks.emplace_back();
    }
    void RemoveAllRows() override {
        rows.clear();
        marks.clear();
        selected.clear();
        mark = -1;
    }
    int RowCount() const override { return int(rows.size()); }
    std::string RowName(int row) const override {
        return row >= 0 && row < RowCount() ? rows[std::size_t(row)].name : std::string();
    }
    std::vector<int> SelectedRows() const override { return {selected.begin(), selected.end()}; }
    int SelectionMark() const override { return mark; }
    void SetRowSelected(int row, bool on) override {
        if (on)
            selected.insert(row);
        else
            selected.erase(row);
    }
    void SetSelectionMark(int row) override { mark = row; }
    void EnsureRowVisible(int row) override { shown = row; }
    // The row must exist, since erase does not check it. Higher selected rows move down by one:
    // removing row 1 with {0, 1, 3} selected leaves {0, 2}. A mark on the removed row becomes -1,
    // and a higher mark follows its row.
    void RemoveRow(int row) override {
        rows.erase(rows.begin() + row);
        marks.erase(marks.begin() + row);
        std::set<int> moved;
        for (int s : selected)
            if (s != row) moved.insert(s > row ? s - 1 : s);
        selected = moved;
        if (mark == row) mark = -1;
        if (mark > row) --mark;
    }
    std::pair<int, int> KindColumnSpan() const override { return {0, 100}; }
    void Repaint() override { ++repaints; }
    void ShowLeftOut(int files) override { leftOut = files; }
    // A row outside the list throws here instead of being ignored.
    void SetEventMark(int row, bool holdsEvent) override { marks.at(std::size_t(row)) = holdsEvent; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const RecordingRow& r : rows) names.push_back(r.name.substr(8, 8));  // "083000fn"
        return names;
    }
    // The mark goes to the row listed first, not the lowest: Select({2, 0}) marks row 2. The list
    // must not be empty.
    void Select(std::initializer_list<int> rowsToSelect) {
        selected = rowsToSelect;
        mark = *rowsToSelect.begin();
    }

    std::vector<RecordingRow> rows;
    std::vector<std::optional<bool>> marks;  // none: not marked yet
    std::set<int> selected;
    int mark = -1;
    int shown = -1;
    int repaints = 0;
    int leftOut = -1;
};

class FakeDialogs final : public PlaylistDialogs {
  public:
    std::optional<std::filesystem::path> ChooseFolder() override {
        ++folderAsked;
        return folder;
    }
    std::vector<std::filesystem::path> ChooseFiles() override { return files; }
    std::optional<cmd::CommandId> TrackMenu(std::span<const MenuItem> items, ScreenPoint at) override {
        // The span only views the caller's items, so they are copied to stay readable after the
        // call.
        menu.assign(items.begin(), items.end());
        menuAt = at;
        return menuChoice;
    }
    void ShowMessage(ids::StringId text, const std::string& detail) override { messages.push_back({text, detail}); }

    std::optional<std::filesystem::path> folder;
    std::vector<std::filesystem::path> files;
    std::optional<cmd::CommandId> menuChoice;
    std::vector<MenuItem> menu;
    ScreenPoint menuAt;
    int folderAsked = 0;
    std::vector<std::pair<ids::StringId, std::string>> messages;
};

}  // namespace lkv::test
