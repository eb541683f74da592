#pragma once
// The playlist's skinned list as the controller's list of rows: one row per
// recording, its item data the catalogue name. Column 0 is hidden; 1 holds
// the kind, 2 the start time, 3 the file name as the card spells it.

#include "panels/playlist/PlaylistPorts.h"

#include <functional>

namespace lkv {

class CSkinListCtrl;

class PlaylistRows final : public PlaylistListView {
  public:
    static constexpr int kKindColumn = 1, kTimeColumn = 2, kNameColumn = 3;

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

    // Where the count of left-out files is shown (the panel's bottom bar).
    std::function<void(int files)> leftOutNote;

  private:
    CSkinListCtrl& list_;
};

}  // namespace lkv
