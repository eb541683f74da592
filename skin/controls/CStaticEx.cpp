// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CStaticEx.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "skin/controls/CPainter.h"

namespace lkv {
namespace {

// Paints a text or picture static and lets it serve as a handle for moving or sizing a frame. The
// style bits choose in Draw how the pictures are laid out and whether text goes on top. A press
// records the hit zone, the pointer's global position and the target's geometry, and later moves
// work from that record: a client hit moves the target directly, other hits are passed on to the
// notify target as messages. The colour functions turn hue, luminance and saturation, each on a
// scale up to 240, into RGB for the default text colour.
int HueToChannel(int n1, int n2, int hue) {
    // Callers pass the hue shifted by 80 either way, a third of the circle, so it can leave 0 to
    // 240 by less than one turn.
    if (hue < 0) hue += 240;
    if (hue > 240) hue -= 240;
    // Rises from n1 to n2 over 40 steps; the added 20 rounds the division. The branch for 120 to
    // 160 falls the same way.
    if (hue < 40) return n1 + ((n2 - n1) * hue + 20) / 40;
    if (hue < 120) return n2;
    if (hue < 160) return n1 + ((n2 - n1) * (160 - hue) + 20) / 40;
    return n1;
}

// Maps 0 to 240 onto 0 to 255 with rounding: 120 gives 128 and 240 gives 255.
int Scale(int v) { return std::clamp((v * 255 + 120) / 240, 0, 255); }

}  // namespace

QColor ColorFromHls(int hue, int luminance, int saturation) {
    if (saturation == 0) {
        const int v = Scale(luminance);
        return QColor(v, v, v);
    }
    // m2 is the highest channel and m1 the lowest, and they lie evenly about the luminance. Both
    // formulas give 120 plus half the saturation at luminance 120, so there is no jump between
    // them.
    const int m2 = luminance <= 120 ? (luminance * (240 + saturation) + 120) / 240
                                    : luminance + saturation - (luminance * saturation + 120) / 240;
    const int m1 = 2 * luminance - m2;
    return QColor(Scale(HueToChannel(m1, m2, hue + 80)), Scale(HueToChannel(m1, m2, hue)),
                  Scale(HueToChannel(m1, m2, hue - 80)));
}

// Here m2 is 193 and m1 is 17, and the channels come out as red 205, green 18 and blue 125.
QColor DefaultStaticTextColor() { return ColorFromHls(217, 105, 200); }

CStaticEx::CStaticEx(QWidget* parent) : CBaseWnd(parent), textColor(DefaultStaticTextColor()) {
    SetClassName(QStringLiteral("StaticEx"));
}

void CStaticEx::SetImages(const SkinPicture& first, const SkinPicture& middle, const SkinPicture& end) {
    pictures_ = {first, middle, end};
    update();
}

void CStaticEx::SetText(const QString& text) {
    text_ = text;
    update();
}

void CStaticEx::SetFrame(unsigned mask, QWidget* target) {
    frameMask_ = mask;
    frameTarget_ = target;
}

void CStaticEx::Draw(QPainter& dc) {
    const SkinPicture& first = pictures_[0];
    const SkinPicture& middle = pictures_[1];
    const SkinPicture& end = pictures_[2];
    // A text static may go without a picture and show its parent's background.
    if (first.isNull() && !HasStyle(SKS_TEXT)) return;
    CPainter painter(dc);
    const int W = width(), H = height();
    if (!first.isNull() && HasStyle(SKS_THREE_PART)) {
        const int e = end.isNull() ? 0 : end.width();
        if (!end.isNull()) painter.TileHorizontal(end, {W - e, 0, W, H});
        if (middle.isNull())
            painter.TileHorizontal(first, {0, 0, W, H});
        else
            painter.TileHorizontal(first, {0, 0, first.width(), first.height()});
        // The middle fills what the other two leave: with a width of 200 and ends of 10 each, it
        // covers 10 to 190.
        if (!middle.isNull()) painter.TileHorizontal(middle, {first.width(), 0, W - e, H});
    }
    if (!first.isNull() && HasStyle(SKS_TILE_VERT)) painter.TileVertical({0, 0, W, H}, first);
    if (!first.isNull() && !HasStyle(SKS_THREE_PART) && !HasStyle(SKS_TILE_VERT)) painter.DrawBitmap(first, 0, 0);
    if (HasStyle(SKS_TEXT) && !text_.isEmpty()) {
        QFont font(fontFace);
        // fontSize is in tenths of a point: 90 gives 9 points.
        font.setPointSizeF(fontSize / 10.0);
        dc.setFont(font);
        dc.setPen(textColor);
        // Left and top apply when no alignment bit is set; centring wins if several are.
        int align = (textFormat & kTextCenter)  ? Qt::AlignHCenter
                    : (textFormat & kTextRight) ? Qt::AlignRight
                                                : Qt::AlignLeft;
        align |= (textFormat & kTextVCenter)  ? Qt::AlignVCenter
                 : (textFormat & kTextBottom) ? Qt::AlignBottom
                                              : Qt::AlignTop;
        const QFontMetrics metrics(font);
        const QRect box(0, 0, W, H);
        // Text wraps only if the whole wrapped block fits the box. Otherwise it falls back to one
        // line, cut with an ellipsis at the widget's width, so no half line shows at the bottom.
        if ((textFormat & kTextWordBreak) && !(textFormat & kTextSingleLine) &&
            box.contains(metrics.boundingRect(box, align | Qt::TextWordWrap, text_))) {
            dc.drawText(box, align | Qt::TextWordWrap, text_);
        } else {
            dc.drawText(box, align | Qt::TextSingleLine, metrics.elidedText(text_, Qt::ElideRight, W));
        }
    }
}

void CStaticEx::UpdateCursor(int hit) {
    switch (hit) {
        // Leaves the cursor as it was.
        case kHitNowhere: return;
        case kHitLeft:
        case kHitRight: setCursor(Qt::SizeHorCursor); break;
        case kHitTop:
        case kHitBottom: setCursor(Qt::SizeVerCursor); break;
        case kHitTopLeft:
        case kHitBottomRight: setCursor(Qt::SizeFDiagCursor); break;
        case kHitTopRight:
        case kHitBottomLeft: setCursor(Qt::SizeBDiagCursor); break;
        default: setCursor(Qt::ArrowCursor); break;
    }
}

void CStaticEx::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        CBaseWnd::mousePressEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    if (frameMask_ != 0) {
        // Kept in global coordinates, because local ones shift when the target carries this widget
        // along.
        pressPoint_ = e->globalPosition().toPoint();
        targetAtPress_ = frameTarget_ ? frameTarget_->frameGeometry() : QRect();
        pressHit_ = FrameHitTest(p.x(), p.y(), width(), height(), frameMask_);
        frameDragHit = pressHit_;
    }
    if (notifyTarget()) SendMessage(notifyTarget(), {msg::WM_LBUTTONDOWN, msg::MK_LBUTTON, MakeLParam(p.x(), p.y())});
    CBaseWnd::mousePressEvent(e);
}

void CStaticEx::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (pressed() && frameMask_ != 0 && (e->buttons() & Qt::LeftButton)) {
        if (pressHit_ == kHitClient) {
            if (HasStyle(SKS_FRAME) && frameTarget_) {
                // Measured from the press, not from the last move, so a position changed by the
                // filter adds no drift. A target at 100, 50 with the pointer 10 right and 5 up of
                // the press is proposed at 110, 45.
                const QPoint delta = e->globalPosition().toPoint() - pressPoint_;
                QRect proposed = targetAtPress_.translated(delta);
                QPoint topLeft = proposed.topLeft();
                // A target that implements FrameMoveFilter may change where it lands; any other
                // follows the pointer exactly.
                if (auto* filter = dynamic_cast<FrameMoveFilter*>(frameTarget_.data()))
                    topLeft = filter->AdjustFrameMove(proposed);
                frameTarget_->move(topLeft);
                frameTarget_->update();
            }
        } else if (HasStyle(SKS_FRAME) && notifyTarget()) {
            SendMessage(notifyTarget(), {msg::WM_MOUSEMOVE, msg::MK_LBUTTON, MakeLParam(p.x(), p.y())});
        }
    } else if (HasStyle(SKS_FRAME)) {
        // Updated only outside a drag, so the cursor keeps its shape while the pointer moves off
        // the edge.
        UpdateCursor(FrameHitTest(p.x(), p.y(), width(), height(), frameMask_));
    }
    TrackHover(p);
    e->accept();
}

void CStaticEx::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && pressed()) {
        const QPoint p = e->position().toPoint();
        if (notifyTarget()) SendMessage(notifyTarget(), {msg::WM_LBUTTONUP, msg::MK_LBUTTON, MakeLParam(p.x(), p.y())});
        // Brings a target that ended too small back to its minimum: 180 wide with a minimum of 200
        // becomes 200. This depends on the mask, not on the zone that was pressed.
        if ((frameMask_ & (kFrameRight | kFrameBottom)) && frameTarget_) {
            const QSize minimum = frameTarget_->minimumSize();
            const QSize current = frameTarget_->size();
            frameTarget_->resize(std::max(minimum.width(), current.width()),
                                 std::max(minimum.height(), current.height()));
        }
    }
    CBaseWnd::mouseReleaseEvent(e);
}

}  // namespace lkv
