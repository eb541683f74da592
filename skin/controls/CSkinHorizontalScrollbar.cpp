/*
 * Draws a horizontal scroll bar and turns mouse input into scrolling of the attached list. The
 * list holds the real position: the bar asks it to scroll, then reads position and limit back in
 * UpdateThumb and converts them to pixels through BarGeometry. Presses set flags, two timers
 * repeat a held arrow, and the release finishes the action and clears the flags. Without a list
 * the bar still paints its arrows and span, but scrolls nothing.
 */
#include "skin/controls/CSkinHorizontalScrollbar.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/MessageIds.h"
#include "skin/controls/CPainter.h"
#include "skin/controls/CSkinListCtrl.h"

namespace lkv {

CSkinHorizontalScrollbar::CSkinHorizontalScrollbar(QWidget* parent)
    : QWidget(parent), timers_(this, [this](int id) { OnTimer(id); }) {
    // Qt then skips erasing the background, so paintEvent has to cover the whole widget, which the
    // canvas copy does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSkinHorizontalScrollbar::SetImages(const SkinPicture& left, const SkinPicture& right, const SkinPicture& thumb,
                                         const SkinPicture& span) {
    left_ = left;
    right_ = right;
    thumb_ = thumb;
    span_ = span;
    // The thumb starts right after the left arrow until UpdateThumb places it from the list.
    thumbLeft_ = left_.width();
    update();
}

BarGeometry CSkinHorizontalScrollbar::Geometry() const {
    return {width(), 0, left_.width(), right_.width(), 0, thumb_.width()};
}

// Runs after each change of position, range or size. With no list, the old thumb position is only
// clamped to the track.
void CSkinHorizontalScrollbar::UpdateThumb() {
    if (list_) {
        const BarGeometry g = Geometry();
        ratio_ = g.Ratio(list_->HorizontalLimit());
        thumbLeft_ = g.ThumbFor(list_->HorizontalPos(), list_->HorizontalLimit());
    }
    ClampThumb();
    update();
}

void CSkinHorizontalScrollbar::ClampThumb() { thumbLeft_ = Geometry().Clamp(thumbLeft_); }

void CSkinHorizontalScrollbar::paintEvent(QPaintEvent*) {
    QPainter screen(this);
    const int W = width(), H = height();
    CMyMemDC mem(screen, {0, 0, W, H});
    QPainter& dc = mem.painter();
    dc.fillRect(0, 0, W, H, QColor(76, 85, 118));
    CPainter p(dc);
    p.DrawBitmap(left_, 0, 0);
    p.StretchOpaque(span_, {left_.width(), 0, W, span_.height()});
    p.DrawBitmap(right_, W - right_.width(), 0);
    // A limit of 0 means there is nothing to scroll, so no thumb is drawn.
    if (list_ && list_->HorizontalLimit() != 0) p.DrawBitmap(thumb_, thumbLeft_, 0);
}

// The hit tests include the first pixel and exclude the one past the end: a 20 pixel thumb at 30
// is hit from x 30 to 49. A null picture has no size and is never hit.
bool CSkinHorizontalScrollbar::OnThumb(const QPoint& p) const {
    return p.y() >= 0 && p.y() < thumb_.height() && p.x() >= thumbLeft_ && p.x() < thumbLeft_ + thumb_.width();
}

bool CSkinHorizontalScrollbar::OnLeftArrow(const QPoint& p) const {
    return p.y() >= 0 && p.y() < left_.height() && p.x() >= 0 && p.x() < left_.width();
}

bool CSkinHorizontalScrollbar::OnRightArrow(const QPoint& p) const {
    return p.y() >= 0 && p.y() < right_.height() && p.x() >= width() - right_.width() && p.x() < width();
}

void CSkinHorizontalScrollbar::Line(unsigned code) {
    if (!list_) return;
    list_->ScrollHorizontal(code);
    UpdateThumb();
}

// The delay timer hands over to the faster repeat timer once, while an arrow is still held; the
// repeat timer then steps until the release stops it.
void CSkinHorizontalScrollbar::OnTimer(int id) {
    if (id == kBarDelayTimer) {
        if (leftPressed_ || rightPressed_) {
            timers_.Stop(kBarDelayTimer);
            timers_.Start(kBarRepeatTimer, kBarRepeatIntervalMs);
        }
    } else if (id == kBarRepeatTimer) {
        if (rightPressed_)
            Line(msg::SB_LINEDOWN);
        else if (leftPressed_)
            Line(msg::SB_LINEUP);
    }
}

// Nothing scrolls at the press itself. A short click on an arrow steps on release, and a longer
// hold steps by timer before that.
void CSkinHorizontalScrollbar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    if (OnThumb(p)) {
        thumbPressed_ = dragging_ = true;
    } else if (OnRightArrow(p)) {
        rightPressed_ = true;
        timers_.Start(kBarDelayTimer, kBarRepeatDelayMs);
    } else if (OnLeftArrow(p)) {
        leftPressed_ = true;
        timers_.Start(kBarDelayTimer, kBarRepeatDelayMs);
    }
    e->accept();
}

void CSkinHorizontalScrollbar::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && list_) {
        const BarGeometry g = Geometry();
        const int limit = list_->HorizontalLimit();
        // Centres the thumb under the pointer: x 120 with a 20 pixel thumb gives 110.
        thumbLeft_ = e->position().toPoint().x() - thumb_.width() / 2;
        ratio_ = g.Ratio(limit);
        // ScrollBy takes a distance, so the current position is subtracted from the wanted one. If
        // the list moves, its signal calls UpdateThumb, which sets thumbLeft_ again.
        if (ratio_ > 0.0) list_->ScrollBy(g.PositionFor(thumbLeft_, limit) - list_->HorizontalPos(), 0);
        ClampThumb();
        update();
    }
    e->accept();
}

void CSkinHorizontalScrollbar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    // A drag can leave the thumb slightly off the list's position, so it is put back before the
    // hit tests below use it.
    UpdateThumb();
    timers_.Stop(kBarRepeatTimer);
    timers_.Stop(kBarDelayTimer);
    bool lined = false;
    // Both press and release must be on the same arrow for this step.
    if (OnLeftArrow(p) && leftPressed_) {
        Line(msg::SB_LINEUP);
        lined = true;
    } else if (OnRightArrow(p) && rightPressed_) {
        Line(msg::SB_LINEDOWN);
        lined = true;
    }
    if (!lined && !OnThumb(p) && !thumbPressed_ && list_) {
        // The side of the thumb on which the button was released decides the page direction.
        list_->ScrollHorizontal(p.x() > thumbLeft_ ? msg::SB_PAGEDOWN : msg::SB_PAGEUP);
        UpdateThumb();
    }
    leftPressed_ = rightPressed_ = thumbPressed_ = dragging_ = false;
    e->accept();
}

}  // namespace lkv
