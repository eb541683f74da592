// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window shape of a masked picture: the area minus its magenta pixels.

#include <QRegion>

#include "skin/common/Rect.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

// An empty area means the whole bitmap. Pixel (x, y) of the area lands on
// (x - area.left, y - area.top) of the region; pixels outside the bitmap
// count as part of the shape.
QRegion CreateRegionFromBitmap(const Rect& area, const SkinPicture& bitmap);

// The same shape with its enclosed holes filled: only magenta pixels joined
// (side by side) to the area's edge stay out. A click into a see-through
// ring of a button then still lands on the button.
QRegion CreateFilledRegionFromBitmap(const Rect& area, const SkinPicture& bitmap);

}  // namespace lkv
