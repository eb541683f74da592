// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blits of skin pictures: opaque copies, stretched copies that leave the key
// colour untouched, and tiling. CPainter wraps a painter it does not own.

#include <QImage>
#include <QPainter>

#include "skin/common/Rect.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

class CPainter {
  public:
    explicit CPainter(QPainter& target) : p_(target) {}

    void DrawBitmap(const SkinPicture& bitmap, int x, int y);
    void DrawTransparent(const SkinPicture& bitmap, QRgb key, const Rect& source, const Rect& destination);
    // An empty source means the whole bitmap; the source is never scaled.
    void TileHorizontal(const SkinPicture& bitmap, const Rect& destination, const Rect& source = {});
    void TileVertical(const Rect& destination, const SkinPicture& bitmap, const Rect& source = {});
    // Opaque stretch of the whole bitmap (header, scroll bar and combo spans).
    void StretchOpaque(const SkinPicture& bitmap, const Rect& destination);

  private:
    QPainter& p_;
};

// Off-screen canvas over a rectangle of a target painter: drawing goes to the
// canvas, which is copied to the same place of the target when it goes away.
class CMyMemDC {
  public:
    CMyMemDC(QPainter& target, const Rect& rect);
    ~CMyMemDC();
    CMyMemDC(const CMyMemDC&) = delete;
    CMyMemDC& operator=(const CMyMemDC&) = delete;

    QPainter& painter() { return painter_; }
    QImage& image() { return image_; }

  private:
    QPainter& target_;
    Rect rect_;
    QImage image_;
    QPainter painter_;
};

}  // namespace lkv
