#pragma once
// Skinned vertical scroll bar beside the list: caps, arrows, span and thumb
// pictures. An arrow held down scrolls one line after 250 ms, then one line
// every 50 ms; a thumb drag scrolls the list from a zero-delay timer.

#include <QPointer>
#include <QWidget>

#include <array>

#include "platform/MessageIds.h"
#include "platform/messages/WindowTimers.h"
#include "skin/controls/ScrollbarGeometry.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

class CSkinListCtrl;

// Timer ids of both skinned bars.
inline constexpr int kBarRepeatTimer = timer::kBarRepeat;
inline constexpr int kBarDelayTimer = timer::kBarDelay;
inline constexpr int kBarScrollTimer = timer::kBarDeferredScroll;

inline constexpr int kBarRepeatDelayMs = 250;
inline constexpr int kBarRepeatIntervalMs = 50;

class CSkinVerticleScrollbar : public QWidget {
    Q_OBJECT

  public:
    explicit CSkinVerticleScrollbar(QWidget* parent = nullptr);

    void SetList(CSkinListCtrl* list) { list_ = list; }
    void SetImages(const SkinPicture& top, const SkinPicture& bottom, const SkinPicture& up, const SkinPicture& down,
                   const SkinPicture& span, const SkinPicture& thumb);
    void UpdateThumb();
    int thumbTop() const { return thumbTop_; }
    int topCapWidth() const { return top_.width(); }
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
    bool OnUpArrow(const QPoint& p) const;
    bool OnDownArrow(const QPoint& p) const;
    bool OnThumb(const QPoint& p) const;

    QPointer<CSkinListCtrl> list_;
    SkinPicture top_, bottom_, up_, down_, span_, thumb_;
    int thumbTop_ = 0;
    double ratio_ = 0.0;
    bool upPressed_ = false, downPressed_ = false, thumbPressed_ = false;
    int pendingScroll_ = 0;
    WindowTimers timers_;
};

}  // namespace lkv
