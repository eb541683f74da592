// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the list's two skinned scroll bars share: the thumb along one axis,
// the arrows that scroll a line (held down: one line after 250 ms, then one
// every 50 ms), a click in the track that scrolls a page, and the thumb drag.
// Each bar draws its own pictures and says how a drag scrolls its list.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/MessageIds.h"
#include "platform/messages/WindowTimers.h"
#include "skin/controls/ScrollbarGeometry.h"

namespace lkv {

class CSkinListCtrl;

// Timer ids of both skinned bars.
inline constexpr int kBarRepeatTimer = timer::kBarRepeat;
inline constexpr int kBarDelayTimer = timer::kBarDelay;
inline constexpr int kBarScrollTimer = timer::kBarDeferredScroll;

inline constexpr int kBarRepeatDelayMs = 250;
inline constexpr int kBarRepeatIntervalMs = 50;

class SkinScrollbar : public QWidget {
    Q_OBJECT

  public:
    enum class Axis { Vertical, Horizontal };

    void SetList(CSkinListCtrl* list) { list_ = list; }
    void UpdateThumb();
    virtual BarGeometry Geometry() const = 0;
    const WindowTimers& timers() const { return timers_; }

  protected:
    SkinScrollbar(Axis axis, QWidget* parent);

    // The list along this bar's axis.
    virtual int ListPos() const = 0;
    virtual int ListLimit() const = 0;
    virtual void ListScroll(unsigned code) = 0;
    // The thumb was dragged to thumbPos, whose scroll position is position.
    virtual void ScrollForDrag(int position) = 0;
    // The arrows and the thumb, in the bar's own coordinates.
    virtual QRect StartArrow() const = 0;
    virtual QRect EndArrow() const = 0;
    virtual QSize ThumbSize() const = 0;
    virtual void OnTimer(int id);

    CSkinListCtrl* list() const { return list_.data(); }
    int thumbPos() const { return thumbPos_; }
    void ResetThumb() { thumbPos_ = Geometry().TrackStart(); }
    // Along the axis: y of the vertical bar, x of the horizontal one.
    int Along(const QPoint& p) const { return axis_ == Axis::Vertical ? p.y() : p.x(); }

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    WindowTimers timers_;

  private:
    void ClampThumb();
    void Line(unsigned code);
    void Repaint();
    bool OnThumb(const QPoint& p) const;

    Axis axis_;
    QPointer<CSkinListCtrl> list_;
    int thumbPos_ = 0;
    bool startPressed_ = false, endPressed_ = false, thumbPressed_ = false;
};

}  // namespace lkv
