// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CButtonEx.h"

#include <QMouseEvent>
#include <QPainter>

#include "skin/controls/CPainter.h"
#include "skin/controls/DebugTrace.h"
#include "skin/controls/RegionFromBitmap.h"

namespace lkv {

CButtonEx::CButtonEx(QWidget* parent) : CBaseWnd(parent) {
    SetClassName(QStringLiteral("ButtonEx"));
    SetStyleBits(SKS_PARENT_BKGND | SKS_TRACK_HOVER);
    setFocusPolicy(Qt::StrongFocus);
}

void CButtonEx::SetImages(const SkinPicture& normal, const SkinPicture& hover, const SkinPicture& press,
                          const SkinPicture& disable, const SkinPicture& mask, const Rect& source) {
    given_ = {normal, hover, press, disable, mask};
    sourceRect_ = source;
    ApplyImages();
}

void CButtonEx::ApplyImages() {
    // Without a normal picture the set stays empty and Draw paints nothing, while size and mask
    // remain as before.
    pictures_ = {};
    if (given_[kNormalPic].isNull()) {
        for (int i = 0; i < 4; ++i) DebugTrace({"BaseWnd", 344, kSkinTraceLevel}, "Fail LoadImage:%d", 0);
        return;
    }
    pictures_ = given_;
    ApplyShape();
}

void CButtonEx::ApplyShape() {
    const SkinPicture& normal = pictures_[kNormalPic];
    if (normal.isNull()) return;
    // A source of {10, 0, 50, 20} gives a 40 by 20 button; an empty one takes the whole normal
    // picture.
    const QSize size = sourceRect_.isEmpty() ? QSize(normal.width(), normal.height())
                                             : QSize(sourceRect_.width(), sourceRect_.height());
    resize(size);
    // Holes inside the shape stay clickable; they still show the parent's
    // picture, which the button draws under its own see-through pixels.
    if (HasStyle(SKS_SHAPED) && !pictures_[kMaskPic].isNull())
        setMask(CreateFilledRegionFromBitmap(sourceRect_, pictures_[kMaskPic]));
    else
        clearMask();
}

void CButtonEx::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    update();
}

void CButtonEx::Redraw() {
    ApplyImages();
    update();
}

// The order decides: disabled wins over all, and a checked toggle looks pressed even while
// hovered.
CButtonEx::State CButtonEx::CurrentState() const {
    if (!isEnabled()) return kDisabled;
    if (HasStyle(SKS_TOGGLE) && checked_) return kPressed;
    if (pressed()) return kPressed;
    if (hovering()) return kHover;
    return kNormal;
}

void CButtonEx::Draw(QPainter& dc) {
    const SkinPicture& normal = pictures_[kNormalPic];
    if (normal.isNull()) return;
    const Rect source = sourceRect_.isEmpty() ? Rect{0, 0, normal.width(), normal.height()} : sourceRect_;
    // State values are one above the index of their picture. A missing state picture is not
    // replaced by the normal one; just the background shows.
    const SkinPicture& picture = pictures_[CurrentState() - 1];
    if (picture.isNull()) return;
    CPainter(dc).DrawTransparent(picture, kMagentaKey, source, Rect{0, 0, width(), height()});
}

void CButtonEx::mouseMoveEvent(QMouseEvent* e) {
    if (HasStyle(SKS_HAND_CURSOR)) setCursor(Qt::PointingHandCursor);
    CBaseWnd::mouseMoveEvent(e);
}

void CButtonEx::mouseReleaseEvent(QMouseEvent* e) {
    // Runs before the base handler, which clears the press and asks for the repaint that shows a
    // flipped toggle. An empty mask means the full rectangle counts.
    if (e->button() == Qt::LeftButton && pressed()) {
        const QPoint p = e->position().toPoint();
        const bool overButton = rect().contains(p) && (mask().isEmpty() || mask().contains(p));
        if (notifyTarget() && overButton) {
            // Flipped before posting, so the receiver sees the new state; without a notify target
            // it doesn't flip.
            if (HasStyle(SKS_TOGGLE)) checked_ = !checked_;
            PostMessage(notifyTarget(),
                        {msg::WM_COMMAND, static_cast<WParam>(controlId() & 0xFFFF), HandleParam(this)});
        }
    }
    CBaseWnd::mouseReleaseEvent(e);
}

}  // namespace lkv
