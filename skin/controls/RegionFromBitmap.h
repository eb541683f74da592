#pragma once
// The window shape of a masked picture: the area minus its magenta pixels.

#include <QRegion>

#include "skin/controls/Rect.h"
#include "skin/controls/SkinBitmap.h"

namespace lkv {

// An empty area means the whole bitmap. Pixel (x, y) of the area lands on
// (x - area.left, y - area.top) of the region; pixels outside the bitmap
// count as part of the shape.
QRegion CreateRegionFromBitmap(const Rect& area, const SkinBitmap& bitmap);

}  // namespace lkv
