// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CSkinVerticleScrollbar.h"

#include <QPainter>

#include "skin/controls/CPainter.h"
#include "skin/controls/CSkinListCtrl.h"

namespace lkv {

// Ties the shared scroll bar logic to the list's vertical range, which is counted in rows. A drag
// does not scroll at once: ScrollForDrag stores a pixel distance in pendingScroll_ and starts a
// timer, and OnTimer hands that distance to the list's ScrollBy, which divides it back into rows.
CSkinVerticleScrollbar::CSkinVerticleScrollbar(QWidget* parent) : SkinScrollbar(Axis::Vertical, parent) {}

void CSkinVerticleScrollbar::SetImages(const SkinPicture& top, const SkinPicture& bottom, const SkinPicture& up,
                                       const SkinPicture& down, const SkinPicture& span, const SkinPicture& thumb) {
    top_ = top;
    bottom_ = bottom;
    up_ = up;
    down_ = down;
    span_ = span;
    thumb_ = thumb;
    ResetThumb();
    update();
}

BarGeometry CSkinVerticleScrollbar::Geometry() const {
    return {height(), top_.height(), up_.height(), down_.height(), bottom_.height(), thumb_.height()};
}

int CSkinVerticleScrollbar::ListPos() const { return list()->VerticalPos(); }
int CSkinVerticleScrollbar::ListLimit() const { return list()->VerticalLimit(); }
void CSkinVerticleScrollbar::ListScroll(unsigned code) { list()->ScrollVertical(code); }

// With rows 20 high, the list at row 4 and a drag to row 7, 60 is stored. The distance counts from
// where the list stands now, so a later one must replace it, not add to it.
void CSkinVerticleScrollbar::ScrollForDrag(int position) {
    // Later moves of the same turn replace the pending scroll.
    pendingScroll_ = list()->RowHeight() * (position - list()->VerticalPos());
    timers_.Start(kBarScrollTimer, 0);
}

void CSkinVerticleScrollbar::OnTimer(int id) {
    if (id != kBarScrollTimer) {
        SkinScrollbar::OnTimer(id);
        return;
    }
    // Stopped on its first tick, so one start scrolls the list once.
    timers_.Stop(kBarScrollTimer);
    if (list()) list()->ScrollBy(0, pendingScroll_);
    pendingScroll_ = 0;
}

void CSkinVerticleScrollbar::paintEvent(QPaintEvent*) {
    QPainter screen(this);
    const int W = width(), H = height();
    CMyMemDC mem(screen, {0, 0, W, H});
    QPainter& dc = mem.painter();
    dc.fillRect(0, 0, W, H, QColor(74, 82, 107));
    CPainter p(dc);
    p.DrawBitmap(top_, 0, 0);
    p.DrawBitmap(up_, 0, top_.height());
    // The span reaches the bottom edge; the down arrow and bottom cap then cover its end.
    p.StretchOpaque(span_, {0, top_.height() + up_.height(), span_.width(), H});
    p.DrawBitmap(down_, 0, H - bottom_.height() - down_.height());
    p.DrawBitmap(bottom_, 0, H - bottom_.height());
    if (list() && list()->VerticalLimit() != 0) p.DrawBitmap(thumb_, 0, thumbPos());
}

}  // namespace lkv
