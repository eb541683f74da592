// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CPainter.h"

#include <algorithm>

namespace lkv {
namespace {

Rect WholeOr(const SkinPicture& bitmap, const Rect& source) {
    return source.isEmpty() ? Rect{0, 0, bitmap.width(), bitmap.height()} : source;
}

}  // namespace

void CPainter::DrawBitmap(const SkinPicture& bitmap, int x, int y) {
    if (bitmap.isNull()) return;
    p_.drawImage(x, y, bitmap.opaque());
}

void CPainter::DrawTransparent(const SkinPicture& bitmap, QRgb key, const Rect& source, const Rect& destination) {
    if (bitmap.isNull() || source.isEmpty() || destination.isEmpty()) return;
    const QImage keyed = bitmap.keyedWith(key);
    // Equal sizes take the plain copy; only a real size difference goes through the scaling
    // overload.
    if (source.width() == destination.width() && source.height() == destination.height())
        p_.drawImage(destination.left, destination.top, keyed, source.left, source.top, source.width(),
                     source.height());
    else
        p_.drawImage(destination.toQRect(), keyed, source.toQRect());
}

void CPainter::TileHorizontal(const SkinPicture& bitmap, const Rect& destination, const Rect& source) {
    if (bitmap.isNull()) return;
    const Rect src = WholeOr(bitmap, source);
    // The width is also the loop's step, so a zero would never advance x.
    if (src.width() <= 0) return;
    const int h = destination.height();
    // The last tile is cut, not squeezed: a 10 pixel wide source over 0 to 25 draws widths 10, 10
    // and 5.
    for (int x = destination.left; x < destination.right; x += src.width()) {
        const int w = std::min(src.width(), destination.right - x);
        p_.drawImage(x, destination.top, bitmap.keyed(), src.left, src.top, w, h);
    }
}

void CPainter::TileVertical(const Rect& destination, const SkinPicture& bitmap, const Rect& source) {
    if (bitmap.isNull()) return;
    const Rect src = WholeOr(bitmap, source);
    if (src.height() <= 0) return;
    const int w = destination.width();
    for (int y = destination.top; y < destination.bottom; y += src.height()) {
        const int h = std::min(src.height(), destination.bottom - y);
        p_.drawImage(destination.left, y, bitmap.keyed(), src.left, src.top, w, h);
    }
}

void CPainter::StretchOpaque(const SkinPicture& bitmap, const Rect& destination) {
    if (bitmap.isNull() || destination.isEmpty()) return;
    p_.drawImage(destination.toQRect(), bitmap.opaque());
}

// The canvas is at least 1x1 because a painter cannot open on a null image, and image_ has to be
// declared before painter_, which opens on it.
CMyMemDC::CMyMemDC(QPainter& target, const Rect& rect)
    : target_(target),
      rect_(rect),
      image_(std::max(rect.width(), 1), std::max(rect.height(), 1), QImage::Format_RGB32),
      painter_(&image_) {
    image_.fill(Qt::black);
}

// Painting on the canvas ends before it is copied. The target painter must still be active here,
// and an empty rectangle copies nothing.
CMyMemDC::~CMyMemDC() {
    painter_.end();
    if (!rect_.isEmpty()) target_.drawImage(rect_.left, rect_.top, image_);
}

}  // namespace lkv
