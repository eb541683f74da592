// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/SkinScrollbar.h"

#include <QMouseEvent>

#include "skin/controls/CSkinListCtrl.h"

namespace lkv {

SkinScrollbar::SkinScrollbar(Axis axis, QWidget* parent)
    : QWidget(parent), timers_(this, [this](int id) { OnTimer(id); }), axis_(axis) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinScrollbar::UpdateThumb() {
    if (list_) thumbPos_ = Geometry().ThumbFor(ListPos(), ListLimit());
    ClampThumb();
    update();
}

void SkinScrollbar::ClampThumb() { thumbPos_ = Geometry().Clamp(thumbPos_); }

bool SkinScrollbar::OnThumb(const QPoint& p) const {
    const QSize thumb = ThumbSize();
    const QRect r = axis_ == Axis::Vertical ? QRect(0, thumbPos_, thumb.width(), thumb.height())
                                            : QRect(thumbPos_, 0, thumb.width(), thumb.height());
    return r.contains(p);
}

void SkinScrollbar::Repaint() {
    UpdateThumb();
    if (list_) list_->viewport()->update();
}

void SkinScrollbar::Line(unsigned code) {
    if (!list_) return;
    ListScroll(code);
    Repaint();
}

void SkinScrollbar::OnTimer(int id) {
    if (id == kBarDelayTimer) {
        if (startPressed_ || endPressed_) {
            timers_.Stop(kBarDelayTimer);
            timers_.Start(kBarRepeatTimer, kBarRepeatIntervalMs);
        }
    } else if (id == kBarRepeatTimer) {
        if (endPressed_)
            Line(msg::SB_LINEDOWN);
        else if (startPressed_)
            Line(msg::SB_LINEUP);
    }
}

void SkinScrollbar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    if (OnThumb(p)) {
        thumbPressed_ = true;
    } else if (EndArrow().contains(p)) {
        endPressed_ = true;
        timers_.Start(kBarDelayTimer, kBarRepeatDelayMs);
    } else if (StartArrow().contains(p)) {
        startPressed_ = true;
        timers_.Start(kBarDelayTimer, kBarRepeatDelayMs);
    }
    e->accept();
}

void SkinScrollbar::mouseMoveEvent(QMouseEvent* e) {
    if (thumbPressed_ && list_) {
        const BarGeometry g = Geometry();
        const int limit = ListLimit();
        // The thumb's middle follows the cursor.
        thumbPos_ = Along(e->position().toPoint()) - Along(QPoint(ThumbSize().width(), ThumbSize().height())) / 2;
        if (g.Ratio(limit) > 0.0) ScrollForDrag(g.PositionFor(thumbPos_, limit));
        ClampThumb();
        update();
    }
    e->accept();
}

void SkinScrollbar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    UpdateThumb();
    timers_.Stop(kBarRepeatTimer);
    timers_.Stop(kBarDelayTimer);
    bool lined = false;
    if (StartArrow().contains(p) && startPressed_) {
        Line(msg::SB_LINEUP);
        lined = true;
    } else if (EndArrow().contains(p) && endPressed_) {
        Line(msg::SB_LINEDOWN);
        lined = true;
    }
    if (!lined && !OnThumb(p) && !thumbPressed_ && list_) {
        ListScroll(Along(p) > thumbPos_ ? msg::SB_PAGEDOWN : msg::SB_PAGEUP);
        Repaint();
    }
    startPressed_ = endPressed_ = thumbPressed_ = false;
    e->accept();
}

}  // namespace lkv
