// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/playlist/PlaylistRows.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include <algorithm>
#include <memory>

#include "skin/controls/CSkinListCtrl.h"

namespace lkv {
namespace {

constexpr int kNameRole = Qt::UserRole;

}  // namespace

void PlaylistRows::AppendRow(const RecordingRow& row) {
    auto item = std::make_unique<QTreeWidgetItem>();
    const QString kind = QString::fromStdString(row.kindText);
    item->setText(0, kind);
    item->setText(kKindColumn, kind);
    item->setText(kTimeColumn, QString::fromStdString(row.startTime));
    // Shown as on the card; the lower-cased key finds the row's recording.
    item->setText(kNameColumn, QString::fromStdString(row.fileName.empty() ? row.name : row.fileName));
    // Kept as bytes: a name that is not UTF-8 must find its entry again.
    item->setData(0, kNameRole, QByteArray::fromStdString(row.name));
    for (int c = kKindColumn; c < kColumnCount; ++c) item->setTextAlignment(c, Qt::AlignCenter);
    list_.addTopLevelItem(item.release());
}

void PlaylistRows::RemoveAllRows() { list_.clear(); }

int PlaylistRows::RowCount() const { return list_.topLevelItemCount(); }

std::string PlaylistRows::RowName(int row) const {
    const QTreeWidgetItem* item = list_.topLevelItem(row);
    return item ? item->data(0, kNameRole).toByteArray().toStdString() : std::string();
}

std::vector<int> PlaylistRows::SelectedRows() const {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : list_.selectedItems()) rows.push_back(list_.indexOfTopLevelItem(item));
    std::ranges::sort(rows);
    return rows;
}

int PlaylistRows::SelectionMark() const {
    QTreeWidgetItem* item = list_.currentItem();
    return item ? list_.indexOfTopLevelItem(item) : -1;
}

void PlaylistRows::SetRowSelected(int row, bool selected) {
    if (QTreeWidgetItem* item = list_.topLevelItem(row)) item->setSelected(selected);
}

void PlaylistRows::SetSelectionMark(int row) {
    // Moving the mark leaves the selection as the caller set it.
    if (QTreeWidgetItem* item = list_.topLevelItem(row)) list_.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
}

void PlaylistRows::EnsureRowVisible(int row) {
    // Through the list's own scrollTo, which copes with the hidden first column.
    if (row >= 0 && row < list_.topLevelItemCount()) list_.scrollTo(list_.model()->index(row, 0));
}

void PlaylistRows::RemoveRow(int row) { std::unique_ptr<QTreeWidgetItem> gone(list_.takeTopLevelItem(row)); }

std::pair<int, int> PlaylistRows::KindColumnSpan() const {
    // Header clicks come in the header's viewport coordinates, which scroll
    // with the list: the section's place there, not its logical offset.
    const QHeaderView* header = list_.header();
    const int left = header->sectionViewportPosition(kKindColumn);
    return {left, left + header->sectionSize(kKindColumn)};
}

void PlaylistRows::Repaint() { list_.viewport()->update(); }

void PlaylistRows::SetEventMark(int row, bool holdsEvent) {
    if (QTreeWidgetItem* item = list_.topLevelItem(row))
        item->setText(kJoltColumn, holdsEvent ? QString(QChar(kJoltMark)) : QString());
}

void PlaylistRows::ShowLeftOut(int files) {
    if (leftOutNote) leftOutNote(files);
}

}  // namespace lkv
