// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist's skinned list as the controller's list of rows: one row per
// recording, its item data the catalogue name. Column 0 is hidden; 1 holds
// the kind, 2 the start time, 3 the file name as the card spells it, 4 a
// mark when the recording holds a G-sensor event.

#include "panels/playlist/PlaylistPorts.h"

#include <functional>

namespace lkv {

class CSkinListCtrl;

class PlaylistRows final : public PlaylistListView {
  public:
    static constexpr int kKindColumn = 1, kTimeColumn = 2, kNameColumn = 3, kJoltColumn = 4;
    static constexpr int kColumnCount = 5;
    // What a row holding an event shows in its last column.
    static constexpr char16_t kJoltMark = u'\u25CF';

    explicit PlaylistRows(CSkinListCtrl& list) : list_(list) {}

    void AppendRow(const RecordingRow& row) override;
    void RemoveAllRows() override;
    int RowCount() const override;
    std::string RowName(int row) const override;
    std::vector<int> SelectedRows() const override;
    int SelectionMark() const override;
    void SetRowSelected(int row, bool selected) override;
    void SetSelectionMark(int row) override;
    void EnsureRowVisible(int row) override;
    void RemoveRow(int row) override;
    std::pair<int, int> KindColumnSpan() const override;
    void Repaint() override;
    void ShowLeftOut(int files) override;
    void SetEventMark(int row, bool holdsEvent) override;

    // Where the count of left-out files is shown (the panel's bottom bar).
    std::function<void(int files)> leftOutNote;

  private:
    CSkinListCtrl& list_;
};

}  // namespace lkv
