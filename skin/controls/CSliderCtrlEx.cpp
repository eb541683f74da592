// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CSliderCtrlEx.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "skin/controls/CPainter.h"
#include "skin/controls/DebugTrace.h"

namespace lkv {

// Converts between pointer x and slider position, and paints the slider from pictures. Geometry
// builds a fresh SliderGeometry from the current size, insets and range, and Draw, the marks and
// the mouse handlers all work from it, so what is drawn matches what the pointer hits. The mouse
// handlers store position_ first and then call Notify: SB_THUMBTRACK for each move while pressed,
// SB_ENDSCROLL on release.
int SliderGeometry::Half() const { return (thumbInsets.left + thumbWidth - thumbInsets.right) / 2; }

int SliderGeometry::TravelStart() const { return client.left + trackInsets.left + Half(); }

// The distance the thumb's centre can travel. A client 200 wide with track insets of 10 and a
// thumb 20 wide without insets has Half 10, start 20 and length 160. A narrow widget can make it
// zero or negative, which both conversions check for.
int SliderGeometry::TravelLength() const { return client.right - trackInsets.right - Half() - TravelStart(); }

// The left edge starts Half before TravelStart, which puts the centre on the travel. In a client
// 200 wide with track insets of 10, a thumb 20 wide and range 0 to 100, position 50 gives left 10
// + 80 = 90, right 110 and centre 100.
Rect SliderGeometry::ThumbRect(int position) const {
    const int L = TravelLength();
    const int range = rangeMax - rangeMin;
    int left = client.left + trackInsets.left;
    if (range != 0 && L > 0) left += static_cast<int>(static_cast<double>(position - rangeMin) * L / range);
    return {left, 0, left + 2 * Half(), thumbHeight};
}

int SliderGeometry::PositionFromX(int x) const {
    const int L = TravelLength();
    if (L <= 0 || rangeMax == rangeMin) return rangeMin;
    // Widened before multiplying, since a long range times a pixel distance can overflow int. An x
    // left of the travel gives a negative product and a result below rangeMin, so the mouse
    // handlers clamp it.
    const long long product = static_cast<long long>(rangeMax - rangeMin) * (x - TravelStart());
    return static_cast<int>(rangeMin + static_cast<double>(product) / L);
}

CSliderCtrlEx::CSliderCtrlEx(QWidget* parent) : CBaseWnd(parent) {
    SetClassName(QStringLiteral("SliderCtrlEx"));
    SetStyleBits(SKS_TRACK_HOVER);
    setCursor(Qt::PointingHandCursor);
}

void CSliderCtrlEx::SetImages(const SkinPicture& thumbNormal, const SkinPicture& thumbHover,
                              const SkinPicture& thumbPress, const SkinPicture& thumbDisable,
                              const SkinPicture& blank) {
    // Without the normal thumb there is nothing to measure, so the other pictures are dropped too
    // and Draw paints nothing.
    if (thumbNormal.isNull()) {
        pictures_ = {};
        for (int i = 0; i < 5; ++i) DebugTrace({"BaseWnd", 344, kSkinTraceLevel}, "Fail LoadImage:%d", 0);
    } else {
        pictures_ = {thumbNormal, thumbHover, thumbPress, thumbDisable, blank};
    }
    update();
}

// A negative maximum counts as 0, which keeps the bounds in the order std::clamp requires. A
// position of 80 becomes 50 when the maximum drops to 50.
void CSliderCtrlEx::SetRangeMax(int n) {
    rangeMin_ = 0;
    rangeMax_ = std::max(n, 0);
    position_ = std::clamp(position_, 0, rangeMax_);
}

int CSliderCtrlEx::Clamp(int p) const { return std::clamp(p, rangeMin_, rangeMax_); }

// Does not call Notify, so an owner can set the position from its own scroll handler without
// starting a loop.
void CSliderCtrlEx::SetPos(int p) {
    position_ = Clamp(p);
    update();
}

void CSliderCtrlEx::SetDimmed(bool dimmed) {
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    update();
}

SliderGeometry CSliderCtrlEx::Geometry() const {
    const SkinPicture& thumb = pictures_[0];
    return {
        Rect{0, 0, width(), height()}, thumb.width(), thumb.height(), thumbInsets, trackInsets, rangeMin_, rangeMax_};
}

void CSliderCtrlEx::Draw(QPainter& dc) {
    if (pictures_[0].isNull()) return;
    const SliderGeometry g = Geometry();
    const Rect thumb = g.ThumbRect(position_);
    // Dimmed: the pictures show faint, whatever the skin's disabled thumb is.
    if (dimmed_) dc.setOpacity(0.35);
    CPainter painter(dc);
    // The fill ends at the thumb's centre, where the thumb, drawn later, covers its edge.
    if (thumb.left != 0 && !pictures_[4].isNull())
        painter.TileHorizontal(pictures_[4], {0, 0, (thumb.left + thumb.right) / 2, height()});
    DrawMarks(dc, g);
    const SkinPicture* picture = &pictures_[0];
    // Pressed is tested before hover, so a drag keeps the pressed picture even when the pointer is
    // off the thumb.
    if (pressed())
        picture = &pictures_[2];
    else if (thumbHover_)
        picture = &pictures_[1];
    else if (!isEnabled())
        picture = &pictures_[3];
    if (picture->isNull()) return;
    const Rect source{thumbInsets.left, thumbInsets.top, thumbInsets.left + picture->width() - thumbInsets.right,
                      thumbInsets.top + picture->height() - thumbInsets.bottom};
    painter.DrawTransparent(*picture, kMagentaKey, source, thumb);
}

void CSliderCtrlEx::SetMarks(std::vector<SliderMark> marks) {
    // Setting equal marks again costs no repaint. The sizes are compared first because std::equal
    // reads as many elements from marks_ as marks holds.
    if (marks.size() == marks_.size() &&
        std::equal(marks.begin(), marks.end(), marks_.begin(), [](const SliderMark& a, const SliderMark& b) {
            return a.position == b.position && a.rgb == b.rgb;
        }))
        return;
    marks_ = std::move(marks);
    update();
}

// Each mark is a short bar across the track where the thumb's centre would
// stand at its position; the thumb still draws over it.
void CSliderCtrlEx::DrawMarks(QPainter& dc, const SliderGeometry& g) const {
    for (const SliderMark& mark : marks_) {
        // A mark outside the range is drawn at the nearer end of the travel.
        const Rect at = g.ThumbRect(Clamp(mark.position));
        const int x = (at.left + at.right) / 2;
        // The bar is 10 high and centred: a height of 30 puts it at 10 to 20. A lower slider gets
        // a bar of its full height.
        const int top = std::max(0, height() / 2 - 5);
        dc.fillRect(QRect(x - 1, top, 3, std::min(height(), 10)), QColor::fromRgb(mark.rgb));
    }
}

void CSliderCtrlEx::Notify(unsigned code) {
    if (!notifyTarget()) return;
    SendMessage(notifyTarget(), {msg::WM_HSCROLL, MakeScrollWParam(code, position_), HandleParam(this)});
}

void CSliderCtrlEx::OnLeave() {
    thumbHover_ = false;
    SetPressed(false);
    CBaseWnd::OnLeave();
}

// A left press anywhere on the slider takes the position under the pointer, not only a press on
// the thumb. Notify is first called by a later move or by the release.
void CSliderCtrlEx::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) position_ = Clamp(Geometry().PositionFromX(e->position().toPoint().x()));
    CBaseWnd::mousePressEvent(e);
}

void CSliderCtrlEx::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    TrackHover(p);
    const Rect thumb = Geometry().ThumbRect(position_);
    const bool over = thumb.contains(p.x(), p.y());
    if (over != thumbHover_) {
        thumbHover_ = over;
        update();
    }
    if (pressed()) {
        position_ = Clamp(Geometry().PositionFromX(p.x()));
        update();
        Notify(msg::SB_THUMBTRACK);
    }
    e->accept();
}

void CSliderCtrlEx::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && pressed()) {
        position_ = Clamp(Geometry().PositionFromX(e->position().toPoint().x()));
        update();
        Notify(msg::SB_ENDSCROLL);
    }
    CBaseWnd::mouseReleaseEvent(e);
}

}  // namespace lkv
