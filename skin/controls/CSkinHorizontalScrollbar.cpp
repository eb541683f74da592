// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CSkinHorizontalScrollbar.h"

#include <QPainter>

#include "skin/controls/CPainter.h"
#include "skin/controls/CSkinListCtrl.h"

namespace lkv {

// Ties the shared scroll bar logic to the list's horizontal range, which is counted in pixels. The
// overrides pass the list's position, limit and scroll requests to and from the base class, and
// Geometry and painting take their measures from the pictures given to SetImages.
CSkinHorizontalScrollbar::CSkinHorizontalScrollbar(QWidget* parent) : SkinScrollbar(Axis::Horizontal, parent) {}

void CSkinHorizontalScrollbar::SetImages(const SkinPicture& left, const SkinPicture& right, const SkinPicture& thumb,
                                         const SkinPicture& span) {
    left_ = left;
    right_ = right;
    thumb_ = thumb;
    span_ = span;
    // Geometry measures these pictures, so the thumb is reset after all four are assigned.
    ResetThumb();
    update();
}

BarGeometry CSkinHorizontalScrollbar::Geometry() const {
    return {width(), 0, left_.width(), right_.width(), 0, thumb_.width()};
}

int CSkinHorizontalScrollbar::ListPos() const { return list()->HorizontalPos(); }
int CSkinHorizontalScrollbar::ListLimit() const { return list()->HorizontalLimit(); }
void CSkinHorizontalScrollbar::ListScroll(unsigned code) { list()->ScrollHorizontal(code); }
// ScrollBy takes a distance, not a position: from 120 to 150 it gets 30.
void CSkinHorizontalScrollbar::ScrollForDrag(int position) { list()->ScrollBy(position - list()->HorizontalPos(), 0); }

void CSkinHorizontalScrollbar::paintEvent(QPaintEvent*) {
    QPainter screen(this);
    const int W = width(), H = height();
    CMyMemDC mem(screen, {0, 0, W, H});
    QPainter& dc = mem.painter();
    dc.fillRect(0, 0, W, H, QColor(76, 85, 118));
    CPainter p(dc);
    p.DrawBitmap(left_, 0, 0);
    // The span runs to the right edge, so the right arrow has to be drawn after it.
    p.StretchOpaque(span_, {left_.width(), 0, W, span_.height()});
    p.DrawBitmap(right_, W - right_.width(), 0);
    if (list() && list()->HorizontalLimit() != 0) p.DrawBitmap(thumb_, thumbPos(), 0);
}

}  // namespace lkv
