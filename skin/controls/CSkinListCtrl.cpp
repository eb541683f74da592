// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CSkinListCtrl.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>

#include "platform/MessageIds.h"
#include "skin/controls/CSkinHeaderCtrl.h"
#include "skin/controls/CSkinHorizontalScrollbar.h"
#include "skin/controls/CSkinVerticleScrollbar.h"
#include "skin/controls/DropFiles.h"

namespace lkv {
namespace {

// A small triangle pointing right, in the cell's left margin.
void DrawPlayingSign(QPainter& painter, const QRect& cell, const QColor& colour) {
    const int size = std::min(kPlayingSignSize, cell.height() - 4);
    if (size <= 0) return;
    const int left = cell.left() + 4, top = cell.top() + (cell.height() - size) / 2;
    const QPoint corners[] = {{left, top}, {left, top + size}, {left + size * 3 / 4, top + size / 2}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(corners, 3);
    painter.restore();
}

// Playing row in its own colours; the style draws selection from the palette.
class RowColours : public QStyledItemDelegate {
  public:
    explicit RowColours(CSkinListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        opt.state &= ~QStyle::State_HasFocus;
        const bool playing = index.row() == list_->PlayingRow();
        const bool selected = opt.state & QStyle::State_Selected;
        if (playing && !selected) {
            painter->fillRect(opt.rect, kPlayingBackground);
            opt.palette.setColor(QPalette::Text, kPlayingText);
        }
        QStyledItemDelegate::paint(painter, opt, index);
        // The colour alone is lost under the selection and to a user who
        // cannot tell the two blues apart: the playing row also gets a sign.
        if (playing && index.column() == FirstShownColumn())
            DrawPlayingSign(*painter, opt.rect, selected ? kSelectedText : kPlayingText);
    }

    // A fixed row height holds in every language: the font the system
    // finds for Japanese (or for Arial under a Japanese locale) is taller
    // and would push the last whole row out of the list.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (list_->fixedRowHeight() > 0) size.setHeight(list_->fixedRowHeight());
        return size;
    }

  private:
    int FirstShownColumn() const {
        for (int c = 0; c < list_->columnCount(); ++c)
            if (!list_->isColumnHidden(c)) return c;
        return -1;
    }

    CSkinListCtrl* list_;
};

}  // namespace

CSkinListCtrl::CSkinListCtrl(QWidget* parent) : QTreeWidget(parent), header_(new CSkinHeaderCtrl(this)) {
    setHeader(header_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The scroll arithmetic measures the first row and applies its height to the whole list, so it
    // depends on equal heights.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows scroll whole with the top row aligned; only the end of the range is
    // a pixel position, where the last row sits on the bottom edge instead of
    // leaving a blank strip under it (KeepRowsAligned).
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The skinned bars replace the system's; no system bar ever shows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new RowColours(this));
    setAcceptDrops(true);

    QPalette pal = palette();
    // Setting all three groups keeps the selection colours the same when the list loses focus or
    // is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, kListBackground);
        pal.setColor(group, QPalette::Window, kListBackground);
        pal.setColor(group, QPalette::Highlight, kSelectedBackground);
        pal.setColor(group, QPalette::HighlightedText, kSelectedText);
    }
    setPalette(pal);
    // The value is aligned first, so the thumbs are then placed from the final position.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        KeepRowsAligned(value);
        UpdateBarThumbs();
    });
    // A new maximum can turn the old end position into one in the middle of a row, so the value is
    // aligned again.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        KeepRowsAligned(verticalScrollBar()->value());
        UpdateBarThumbs();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateBarThumbs(); });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdateBarThumbs(); });
}

CSkinListCtrl::~CSkinListCtrl() = default;

CSkinVerticleScrollbar* CSkinListCtrl::verticalBar() const { return vbar_.data(); }
CSkinHorizontalScrollbar* CSkinListCtrl::horizontalBar() const { return hbar_.data(); }

// The bars become children of the list's parent, not of the list, so the parent should be set
// before this call. Later calls reuse the bars and replace only the owner and the callback.
void CSkinListCtrl::SetSkin(QObject* ownerView, std::function<int()> playingRow) {
    ownerView_ = ownerView;
    playingRow_ = std::move(playingRow);
    QWidget* host = parentWidget();
    if (!vbar_) {
        vbar_ = new CSkinVerticleScrollbar(host);
        vbar_->setGeometry(0, 0, 0, 0);
    }
    if (!hbar_) {
        hbar_ = new CSkinHorizontalScrollbar(host);
        hbar_->setGeometry(0, 0, 0, 0);
    }
    vbar_->SetList(this);
    hbar_->SetList(this);
    // A list that waits for its parent to be shown is not visible yet but not hidden either, and
    // its bars count as shown too.
    vbar_->setVisible(isVisible() || !isHidden());
    hbar_->setVisible(isVisible() || !isHidden());
}

// The order is fixed: 0 to 2 go to the header, 3 to 6 to the horizontal bar and 7 to 12 to the
// vertical bar. Places the span does not reach become null pictures.
void CSkinListCtrl::SetImages(std::span<const SkinPicture> images) {
    images_ = {};
    for (std::size_t i = 0; i < images.size() && i < kImageCount; ++i) images_[i] = images[i];
    header_->SetImages(images_[0], images_[1], images_[2]);
    if (hbar_) hbar_->SetImages(images_[3], images_[4], images_[5], images_[6]);
    if (vbar_) vbar_->SetImages(images_[7], images_[8], images_[9], images_[10], images_[11], images_[12]);
    LayoutScrollBars();
}

// Takes the bars' room out of the list's current geometry, so the full rectangle must be set
// before each call; a repeated call shrinks the list again. A 400x300 list at 0,0 with 16 pixel
// bars becomes 384x284, the vertical bar sits at x 384 with height 300, and the horizontal one at
// y 284 with width 385.
void CSkinListCtrl::LayoutScrollBars() {
    if (!vbar_ || !hbar_) return;
    const int barWidth = vbar_->topCapWidth();
    const int barHeight = hbar_->leftArrowHeight();
    const QRect g = geometry();
    resize(std::max(0, g.width() - barWidth), std::max(0, g.height() - barHeight));
    const QRect r = geometry();
    const int right = r.x() + r.width(), bottom = r.y() + r.height();
    vbar_->setGeometry(right, r.y(), barWidth, bottom + barHeight - r.y());
    hbar_->setGeometry(r.x(), bottom, r.width() + 1, barHeight);
    UpdateBarThumbs();
}

// The end of the range reports the limit even if it is not a multiple of the row height. With 20
// pixel rows and a maximum of 205, value 200 is row 10 and value 205 is row 11.
int CSkinListCtrl::VerticalPos() const {
    const int row = RowHeight();
    const QScrollBar* bar = verticalScrollBar();
    if (row <= 0) return 0;
    return bar->value() >= bar->maximum() ? VerticalLimit() : bar->value() / row;
}

// Rounds up so the partial last step counts as a position: (205 + 19) / 20 = 11. An empty list
// gives 0.
int CSkinListCtrl::VerticalLimit() const {
    const int row = RowHeight();
    return row > 0 ? (verticalScrollBar()->maximum() + row - 1) / row : 0;
}

// Counts only rows that fit whole, but at least 1, so paging still moves in a very low window.
int CSkinListCtrl::VerticalPage() const {
    const int row = RowHeight();
    return row > 0 ? std::max(1, viewport()->height() / row) : 1;
}

// For the last position 11 * 20 = 220 is passed, and QScrollBar cuts it to its maximum of 205.
void CSkinListCtrl::SetVerticalPos(int rows) {
    QScrollBar* bar = verticalScrollBar();
    const int row = RowHeight();
    if (row > 0) bar->setValue(std::clamp(rows, 0, VerticalLimit()) * row);  // the limit clamps to the end
}

// With 20 pixel rows, going from 40 to 47 snaps on to 60, while going from 60 to 53 snaps back to
// 40. The maximum is exempt, otherwise the last row could not rest on the bottom edge.
void CSkinListCtrl::KeepRowsAligned(int value) {
    QScrollBar* bar = verticalScrollBar();
    const int row = RowHeight();
    if (row > 0 && value != bar->maximum() && value % row != 0) {
        // Down rounds to the next row boundary, so a row scrolled into view at
        // the bottom stays whole; up rounds to the one before.
        const int aligned = value > alignedValue_ ? (value / row + 1) * row : value / row * row;
        value = std::min(aligned, bar->maximum());
        // Stored before setValue, because that emits valueChanged and enters this method again;
        // the nested call finds an aligned value and stops there.
        alignedValue_ = value;
        bar->setValue(value);
        return;
    }
    alignedValue_ = value;
}

void CSkinListCtrl::updateGeometries() {
    // The base class goes first, since it sets up the scroll bars itself and would otherwise
    // overwrite the step.
    QTreeWidget::updateGeometries();
    // A wheel notch or a line is whole rows.
    if (const int row = RowHeight(); row > 0) verticalScrollBar()->setSingleStep(row);
}

int CSkinListCtrl::HorizontalPos() const { return horizontalScrollBar()->value(); }
int CSkinListCtrl::HorizontalLimit() const { return horizontalScrollBar()->maximum(); }

namespace {
// The hidden bar applies its own step sizes and keeps the result within its range; unknown codes
// do nothing.
void Scroll(QScrollBar* bar, unsigned code) {
    switch (code) {
        case msg::SB_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case msg::SB_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case msg::SB_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case msg::SB_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        default: break;
    }
}
}  // namespace

void CSkinListCtrl::ScrollVertical(unsigned code) {
    const int row = RowHeight();
    if (row <= 0) return;
    // From the top row shown, which at the end of the range is cut at its top.
    const int top = verticalScrollBar()->value() / row;
    // At value 205 with 20 pixel rows top is 10, so a line up goes to row 9 at 180. Starting from
    // VerticalPos(), which is 11 there, would move only 5 pixels, to 200.
    switch (code) {
        case msg::SB_LINEUP: SetVerticalPos(top - 1); break;
        case msg::SB_LINEDOWN: SetVerticalPos(top + 1); break;
        case msg::SB_PAGEUP: SetVerticalPos(top - VerticalPage()); break;
        case msg::SB_PAGEDOWN: SetVerticalPos(top + VerticalPage()); break;
        default: break;
    }
}
void CSkinListCtrl::ScrollHorizontal(unsigned code) { Scroll(horizontalScrollBar(), code); }

void CSkinListCtrl::SetFixedRowHeight(int pixels) {
    fixedRowHeight_ = pixels;
    doItemsLayout();
}

// Returns 0 for an empty list; callers must test for that before dividing by it.
int CSkinListCtrl::RowHeight() const {
    if (topLevelItemCount() == 0) return 0;
    return rowHeight(model()->index(0, 0));
}

// Both distances are in pixels, but dy is cut to whole rows towards zero: with 20 pixel rows 50
// moves two rows and -15 none.
void CSkinListCtrl::ScrollBy(int dx, int dy) {
    if (dx != 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    const int row = RowHeight();
    if (dy != 0 && row > 0) SetVerticalPos(VerticalPos() + dy / row);
}

void CSkinListCtrl::UpdateBarThumbs() {
    if (vbar_) vbar_->UpdateThumb();
    if (hbar_) hbar_->UpdateThumb();
}

void CSkinListCtrl::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Scrolling by pixels measures the index's cell, and a hidden column's
    // cell is empty: a row is brought into view by its first shown cell.
    QModelIndex cell = index;
    // Ends as soon as the cell's column is a shown one. If all columns are hidden, the original
    // index is passed on.
    for (int c = 0; cell.isValid() && isColumnHidden(cell.column()) && c < columnCount(); ++c)
        if (!isColumnHidden(c)) cell = index.siblingAtColumn(c);
    QTreeWidget::scrollTo(cell, hint);
}

void CSkinListCtrl::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        // Repainting is held back while the selection changes, so the list is redrawn once
        // afterwards.
        setUpdatesEnabled(false);
        selectAll();
        setUpdatesEnabled(true);
    }
    QTreeWidget::keyPressEvent(e);
}

void CSkinListCtrl::wheelEvent(QWheelEvent* e) {
    // The wheel only scrolls, by whole rows: moving the selection with it
    // would make a following Delete remove a row the user never picked.
    QTreeWidget::wheelEvent(e);
}

void CSkinListCtrl::paintEvent(QPaintEvent* e) {
    UpdateBarThumbs();
    QTreeWidget::paintEvent(e);
}

// The bars are siblings of the list, so Qt does not show or hide them along with it; this handler
// and hideEvent do.
void CSkinListCtrl::showEvent(QShowEvent* e) {
    if (vbar_) vbar_->show();
    if (hbar_) hbar_->show();
    QTreeWidget::showEvent(e);
}

void CSkinListCtrl::hideEvent(QHideEvent* e) {
    if (vbar_) vbar_->hide();
    if (hbar_) hbar_->hide();
    QTreeWidget::hideEvent(e);
}

// Only drags that carry URLs are accepted; without acceptance Qt delivers no drop.
void CSkinListCtrl::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CSkinListCtrl::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

// QTreeWidget's own drop handling is not called, so it does not insert items from the dropped
// data.
void CSkinListCtrl::dropEvent(QDropEvent* e) {
    ForwardDroppedUrls(e->mimeData()->urls());
    e->acceptProposedAction();
}

}  // namespace lkv
