// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CSkinHeaderCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/messages/MainViewHandle.h"
#include "skin/controls/CPainter.h"

namespace lkv {

CSkinHeaderCtrl::CSkinHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Column widths and order stay as the owner set them.
    setSectionsMovable(false);
    // With fixed sections the user cannot drag a column's width; only code can change it.
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
}

void CSkinHeaderCtrl::SetImages(const SkinPicture& start, const SkinPicture& span, const SkinPicture& end) {
    start_ = start;
    span_ = span;
    end_ = end;
    // The start picture sets the header's height; if it is null the earlier height stays.
    if (!start_.isNull()) setFixedHeight(start_.height());
    viewport()->update();
}

void CSkinHeaderCtrl::SetColumnsResizable(bool resizable) {
    setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    setMinimumSectionSize(resizable ? kMinimumColumnWidth : -1);
}

bool CSkinHeaderCtrl::OnDivider(QPoint p) const {
    // Within the style's grip margin of a boundary whose left column resizes.
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = logicalIndexAt(p.x() - grip), right = logicalIndexAt(p.x() + grip);
    return left != right && left >= 0 && sectionResizeMode(left) == QHeaderView::Interactive;
}

void CSkinHeaderCtrl::paintEvent(QPaintEvent*) {
    QPainter screen(viewport());
    const int W = viewport()->width(), H = viewport()->height();
    // Declared after screen, so it is destroyed first and copies its canvas while that painter is
    // still open.
    CMyMemDC mem(screen, {0, 0, W, H});
    QPainter& dc = mem.painter();
    dc.fillRect(0, 0, W, H, QColor(48, 38, 44));
    CPainter painter(dc);
    const int startW = start_.width(), endW = end_.width();
    painter.StretchOpaque(span_, {startW, 0, W, span_.height()});
    dc.setFont(font());
    dc.setPen(kHeaderText);
    for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i)) continue;
        const int left = sectionViewportPosition(i);
        const QRect r(left, 0, sectionSize(i), H);
        // The section in the first visual place starts flush; the others move their start picture
        // one pixel left, over the edge of the section before.
        if (visualIndex(i) != 0) {
            painter.DrawBitmap(start_, r.left() - 1, r.top());
            painter.DrawBitmap(span_, r.left() + 1, r.top());
        } else {
            painter.DrawBitmap(start_, r.left(), r.top());
        }
        // A strip one pixel high along the top edge: with left 100, width 80 and a 2 pixel start
        // picture it runs from x 102 to 178.
        painter.StretchOpaque(span_, {r.left() + startW, 0, r.left() + startW + r.width() - 4, 1});
        painter.DrawBitmap(end_, r.left() + r.width() - endW, 0);
        const QRect textRect = r.adjusted(2, 2, -2, -2);
        // The text is capped at 255 characters before it is measured and elided to the column.
        const QString text = model() ? model()->headerData(i, orientation()).toString().left(255) : QString();
        dc.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                    dc.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

void CSkinHeaderCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        const QPoint g = e->globalPosition().toPoint();
        PostToMainView({msg::WM_VIEW_FILTER_MENU, 0, MakeLParam(g.x(), g.y())});
    } else if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        if (!OnDivider(p)) PostToMainView({msg::WM_VIEW_SORT_LIST, 0, MakeLParam(p.x(), p.y())});
    }
    QHeaderView::mousePressEvent(e);
}

// The base class never sees the double click, so it cannot act on it.
void CSkinHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

}  // namespace lkv
