// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CSkinComboBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "skin/controls/CPainter.h"

namespace lkv {
namespace {

QFont ComboFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

// One item: highlight colours for the item under the mouse, else normal.
class ComboItem : public QStyledItemDelegate {
  public:
    explicit ComboItem(CSkinComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    // The base delegate is not called, so the fill and the text drawn here are all an item shows.
    // Selection or focus alone is enough for the highlight colours.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid()) return;
        const bool lit = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(option.rect, lit ? combo_->highlightBackground : combo_->normalBackground);
        painter->setPen(lit ? combo_->highlightText : combo_->normalText);
        painter->setFont(ComboFont());
        QRect r = option.rect;
        // Only the left edge moves, to clear the left picture; the right edge stays with the
        // item's rectangle.
        r.setLeft(combo_->TextX());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
    }

  private:
    CSkinComboBox* combo_;
};

}  // namespace

// Runs while the combo box is still being constructed, so it may store the pointer but must not
// use the box yet.
CSkinListBox::CSkinListBox(CSkinComboBox* combo) : combo_(combo) {
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events would come only while a button is held.
    setMouseTracking(true);
}

void CSkinListBox::paintEvent(QPaintEvent* e) {
    QWidget* area = viewport();
    {
        // The inner block closes this painter before QListView::paintEvent opens its own; two
        // painters cannot be active on one viewport.
        QPainter dc(area);
        dc.fillRect(area->rect(), combo_->normalBackground);
    }
    QListView::paintEvent(e);
    // The frame pictures go over the items' edges.
    QPainter dc(area);
    CPainter p(dc);
    const int W = area->width(), H = area->height();
    const SkinPicture& left = combo_->image(CSkinComboBox::kListLeft);
    const SkinPicture& right = combo_->image(CSkinComboBox::kListRight);
    const SkinPicture& top = combo_->image(CSkinComboBox::kListTop);
    const SkinPicture& bottom = combo_->image(CSkinComboBox::kListBottom);
    // The sides are drawn first, so the top and bottom pictures cover them in the corners. A null
    // picture has no effect.
    p.StretchOpaque(left, {0, 0, left.width(), H});
    p.StretchOpaque(right, {W - right.width(), 0, W, H});
    p.StretchOpaque(top, {0, 0, W, top.height()});
    p.StretchOpaque(bottom, {0, H - bottom.height(), W, H});
}

CSkinComboBox::CSkinComboBox(QWidget* parent)
    : QComboBox(parent),
      highlightBackground(Qt::darkBlue),
      highlightText(Qt::white),
      normalBackground(Qt::white),
      normalText(Qt::black),
      list_(new CSkinListBox(this)) {
    // Always a drop-down list without an edit field.
    setEditable(false);
    setFont(ComboFont());
    setView(list_);
    list_->setItemDelegate(new ComboItem(this));
    setItemDelegate(list_->itemDelegate());
}

void CSkinComboBox::SetImages(std::span<const SkinPicture> images) {
    // Clearing first means a shorter span leaves the remaining slots null instead of keeping
    // pictures from the previous skin; surplus entries are ignored.
    images_ = {};
    for (std::size_t i = 0; i < images.size() && i < images_.size(); ++i) images_[i] = images[i];
    update();
}

int CSkinComboBox::TextX() const { return images_[kComboLeft].width() + 5; }

void CSkinComboBox::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    CPainter p(dc);
    const int W = width(), H = height();
    const SkinPicture& left = images_[kComboLeft];
    const SkinPicture& center = images_[kComboCenter];
    const SkinPicture& right = images_[kComboRight];
    p.DrawBitmap(left, 0, 0);
    p.DrawBitmap(right, W - right.width(), 0);
    p.StretchOpaque(center, {left.width(), 0, W - right.width(), center.height()});
    // QRect built from two points includes both, hence the extra -1. With H = 24 the fill covers
    // rows 3 to 15, leaving the centre picture visible above and below.
    dc.fillRect(QRect(QPoint(left.width(), 3), QPoint(W - right.width() - 1, H - 8 - 1)), normalBackground);
    dc.setFont(font());
    dc.setPen(normalText);
    // The same 5 pixel gap as TextX() lines the closed text up with the items in the open list.
    dc.drawText(QRect(left.width() + 5, 0, W - left.width() - 5, H),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}

void CSkinComboBox::showPopup() {
    QComboBox::showPopup();
    update();  // the box repaints once its list is down
}

void CSkinComboBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    update();
}

void CSkinComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    update();
}

}  // namespace lkv
