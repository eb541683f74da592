/*
 * Declares a scroll bar widget that holds only pixel state and press flags, and takes the scroll
 * position from the list set with SetList. SetImages and SetList can come in either order, with
 * UpdateThumb bringing the thumb in line afterwards.
 */
#pragma once
// Skinned horizontal scroll bar below the list: arrows, span and thumb.

#include <QPointer>
#include <QWidget>

#include "platform/messages/WindowTimers.h"
#include "skin/controls/CSkinVerticleScrollbar.h"
#include "skin/controls/ScrollbarGeometry.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

class CSkinListCtrl;

class CSkinHorizontalScrollbar : public QWidget {
    Q_OBJECT

  public:
    explicit CSkinHorizontalScrollbar(QWidget* parent = nullptr);

    void SetList(CSkinListCtrl* list) { list_ = list; }
    void SetImages(const SkinPicture& left, const SkinPicture& right, const SkinPicture& thumb,
                   const SkinPicture& span);
    void UpdateThumb();
    int thumbLeft() const { return thumbLeft_; }
    int leftArrowHeight() const { return left_.height(); }
    BarGeometry Geometry() const;
    const WindowTimers& timers() const { return timers_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void OnTimer(int id);
    void ClampThumb();
    void Line(unsigned code);
    bool OnLeftArrow(const QPoint& p) const;
    bool OnRightArrow(const QPoint& p) const;
    bool OnThumb(const QPoint& p) const;

    // Becomes null by itself when the list is destroyed, which is why the code tests it before
    // use.
    QPointer<CSkinListCtrl> list_;
    SkinPicture left_, right_, thumb_, span_;
    // Left edge of the thumb in this widget's own coordinates, not a scroll position.
    int thumbLeft_ = 0;
    // The latest Ratio() for the list's limit; a drag scrolls only while it is above zero.
    double ratio_ = 0.0;
    // Set by a left press and all cleared together by the left release.
    bool leftPressed_ = false, rightPressed_ = false, thumbPressed_ = false, dragging_ = false;
    WindowTimers timers_;
};

}  // namespace lkv
