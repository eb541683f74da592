/*
 * Paints the bar and turns mouse input into scroll requests on the list, which holds the real
 * position: the bar reads VerticalPos and VerticalLimit back and derives thumbTop_ from them
 * through BarGeometry. Arrow and track clicks go through ScrollVertical, while a drag sets
 * thumbTop_ from the pointer and queues a pixel scroll in pendingScroll_. The three pressed flags
 * carry the gesture from press to release, and OnTimer consults them while an arrow is held.
 */
#include "skin/controls/CSkinVerticleScrollbar.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/MessageIds.h"
#include "skin/controls/CPainter.h"
#include "skin/controls/CSkinListCtrl.h"

namespace lkv {

CSkinVerticleScrollbar::CSkinVerticleScrollbar(QWidget* parent)
    : QWidget(parent), timers_(this, [this](int id) { OnTimer(id); }) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSkinVerticleScrollbar::SetImages(const SkinPicture& top, const SkinPicture& bottom, const SkinPicture& up,
                                       const SkinPicture& down, const SkinPicture& span, const SkinPicture& thumb) {
    top_ = top;
    bottom_ = bottom;
    up_ = up;
    down_ = down;
    span_ = span;
    thumb_ = thumb;
    // Rest position of the thumb, directly below the top cap and the up arrow: heights of 10 and
    // 16 put it at 26.
    thumbTop_ = top_.height() + up_.height();
    update();
}

BarGeometry CSkinVerticleScrollbar::Geometry() const {
    return {height(), top_.height(), up_.height(), down_.height(), bottom_.height(), thumb_.height()};
}

// Must run after anything that scrolls the list or changes its range, as the bar keeps no position
// of its own. Without a list the old thumb position is only clamped.
void CSkinVerticleScrollbar::UpdateThumb() {
    if (list_) {
        const BarGeometry g = Geometry();
        ratio_ = g.Ratio(list_->VerticalLimit());
        thumbTop_ = g.ThumbFor(list_->VerticalPos(), list_->VerticalLimit());
    }
    ClampThumb();
    update();
}

void CSkinVerticleScrollbar::ClampThumb() { thumbTop_ = Geometry().Clamp(thumbTop_); }

void CSkinVerticleScrollbar::paintEvent(QPaintEvent*) {
    QPainter screen(this);
    const int W = width(), H = height();
    CMyMemDC mem(screen, {0, 0, W, H});
    QPainter& dc = mem.painter();
    dc.fillRect(0, 0, W, H, QColor(74, 82, 107));
    CPainter p(dc);
    p.DrawBitmap(top_, 0, 0);
    p.DrawBitmap(up_, 0, top_.height());
    // The span is stretched down to the widget's bottom edge, so the down arrow and bottom cap
    // have to be painted after it to stay visible.
    p.StretchOpaque(span_, {0, top_.height() + up_.height(), span_.width(), H});
    p.DrawBitmap(down_, 0, H - bottom_.height() - down_.height());
    p.DrawBitmap(bottom_, 0, H - bottom_.height());
    if (list_ && list_->VerticalLimit() != 0) p.DrawBitmap(thumb_, 0, thumbTop_);
}

bool CSkinVerticleScrollbar::OnThumb(const QPoint& p) const {
    return p.x() >= 0 && p.x() < thumb_.width() && p.y() >= thumbTop_ && p.y() < thumbTop_ + thumb_.height();
}

bool CSkinVerticleScrollbar::OnDownArrow(const QPoint& p) const {
    const int y0 = height() - bottom_.height() - down_.height();
    return p.x() >= 0 && p.x() < down_.width() && p.y() >= y0 && p.y() < y0 + down_.height();
}

bool CSkinVerticleScrollbar::OnUpArrow(const QPoint& p) const {
    const int y0 = top_.height();
    return p.x() >= 0 && p.x() < up_.width() && p.y() >= y0 && p.y() < y0 + up_.height();
}

void CSkinVerticleScrollbar::Line(unsigned code) {
    if (!list_) return;
    list_->ScrollVertical(code);
    UpdateThumb();
    list_->viewport()->update();
}

void CSkinVerticleScrollbar::OnTimer(int id) {
    // The delay timer only hands over to the repeat timer, so the first repeated line comes at 250
    // + 50 = 300 ms after the press.
    if (id == kBarDelayTimer) {
        if (upPressed_ || downPressed_) {
            timers_.Stop(kBarDelayTimer);
            timers_.Start(kBarRepeatTimer, kBarRepeatIntervalMs);
        }
    } else if (id == kBarRepeatTimer) {
        if (downPressed_)
            Line(msg::SB_LINEDOWN);
        else if (upPressed_)
            Line(msg::SB_LINEUP);
    } else if (id == kBarScrollTimer) {
        timers_.Stop(kBarScrollTimer);
        if (list_) list_->ScrollBy(0, pendingScroll_);
        pendingScroll_ = 0;
    }
}

void CSkinVerticleScrollbar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    if (OnThumb(p)) {
        thumbPressed_ = true;
    } else if (OnDownArrow(p)) {
        downPressed_ = true;
        timers_.Start(kBarDelayTimer, kBarRepeatDelayMs);
    } else if (OnUpArrow(p)) {
        upPressed_ = true;
        timers_.Start(kBarDelayTimer, kBarRepeatDelayMs);
    }
    e->accept();
}

void CSkinVerticleScrollbar::mouseMoveEvent(QMouseEvent* e) {
    if (thumbPressed_ && list_) {
        const BarGeometry g = Geometry();
        const int limit = list_->VerticalLimit();
        thumbTop_ = e->position().toPoint().y() - thumb_.height() / 2;
        ratio_ = g.Ratio(limit);
        if (ratio_ > 0.0) {
            const int n = g.PositionFor(thumbTop_, limit);
            // Measured from the list's current position and overwritten by each move, so moves
            // that arrive before the timer fires do not add up. With rows of 20 pixels, a target
            // of 13 and a position of 10 give 60.
            pendingScroll_ = list_->RowHeight() * (n - list_->VerticalPos());
            timers_.Start(kBarScrollTimer, 0);
        }
        ClampThumb();
        update();
    }
    e->accept();
}

void CSkinVerticleScrollbar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    // A drag leaves the thumb at the pointer, so it is set back to the list's position before the
    // hit tests below use it.
    UpdateThumb();
    timers_.Stop(kBarRepeatTimer);
    timers_.Stop(kBarDelayTimer);
    bool lined = false;
    // The press itself scrolls nothing; this line on release is what makes a short click move the
    // list by one.
    if (OnUpArrow(p) && upPressed_) {
        Line(msg::SB_LINEUP);
        lined = true;
    } else if (OnDownArrow(p) && downPressed_) {
        Line(msg::SB_LINEDOWN);
        lined = true;
    }
    // A click on the track pages towards the pointer. The thumbPressed_ test keeps a drag that
    // ends off the thumb from paging as well.
    if (!lined && !OnThumb(p) && !thumbPressed_ && list_) {
        list_->ScrollVertical(p.y() > thumbTop_ ? msg::SB_PAGEDOWN : msg::SB_PAGEUP);
        UpdateThumb();
        list_->viewport()->update();
    }
    upPressed_ = downPressed_ = thumbPressed_ = false;
    e->accept();
}

}  // namespace lkv
