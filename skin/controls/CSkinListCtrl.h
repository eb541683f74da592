// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist's report-view list in the skin's dark colours, with a skinned
// header and two skinned scroll bars placed beside it in the list's parent.

#include <QColor>
#include <QPointer>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <span>

#include "skin/common/SkinPicture.h"

namespace lkv {

class CSkinHeaderCtrl;
class CSkinVerticleScrollbar;
class CSkinHorizontalScrollbar;

inline const QColor kListBackground(48, 38, 44);
inline const QColor kSelectedText(229, 229, 229);
inline const QColor kSelectedBackground(115, 123, 165);
inline const QColor kPlayingText(0, 0, 0);
inline const QColor kPlayingBackground(153, 217, 234);
inline constexpr int kPlayingSignSize = 9;  // the playing row's sign, left in its first shown cell

class CSkinListCtrl : public QTreeWidget {
    Q_OBJECT

  public:
    // Slots of the list item, in layout order.
    static constexpr std::size_t kImageCount = 13;

    explicit CSkinListCtrl(QWidget* parent = nullptr);
    ~CSkinListCtrl() override;

    // playingRow answers the owner view's current index (-1 for none).
    void SetSkin(QObject* ownerView, std::function<int()> playingRow);
    void SetImages(std::span<const SkinPicture> images);
    void LayoutScrollBars();

    CSkinHeaderCtrl* skinHeader() const { return header_; }
    CSkinVerticleScrollbar* verticalBar() const;
    CSkinHorizontalScrollbar* horizontalBar() const;
    QObject* ownerView() const { return ownerView_.data(); }
    int PlayingRow() const { return playingRow_ ? playingRow_() : -1; }
    // Every row this many pixels high, whatever font draws its text; 0: as the style measures.
    void SetFixedRowHeight(int pixels);
    int fixedRowHeight() const { return fixedRowHeight_; }

    // Scroll position and limit the bars read (rows vertically, pixels across).
    // The vertical limit is the end of the range, where the last row is at
    // the bottom; VerticalPage is the number of whole rows shown.
    int VerticalPos() const;
    int VerticalLimit() const;
    int VerticalPage() const;
    void SetVerticalPos(int rows);
    int HorizontalPos() const;
    int HorizontalLimit() const;
    // Ordinary scroll requests: lines and pages, and a scroll by pixels.
    void ScrollVertical(unsigned code);
    void ScrollHorizontal(unsigned code);
    void ScrollBy(int dx, int dy);
    int RowHeight() const;

    void UpdateBarThumbs();
    // Also for an index of a hidden column (QTreeWidget::scrollToItem is not
    // routed here).
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void KeepRowsAligned(int value);

    CSkinHeaderCtrl* header_;
    QPointer<CSkinVerticleScrollbar> vbar_;
    QPointer<CSkinHorizontalScrollbar> hbar_;
    QPointer<QObject> ownerView_;
    std::function<int()> playingRow_;
    std::array<SkinPicture, kImageCount> images_;
    int alignedValue_ = 0;  // the vertical pixel offset last kept
    int fixedRowHeight_ = 0;
};

}  // namespace lkv
