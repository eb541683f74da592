#pragma once
// Resizing the docked map by its edge pictures: the pressed edges follow the
// cursor, and the panel never becomes smaller than its layout size (the
// moving edge is pushed back, the opposite edge stays where it is).

#include "skin/common/Rect.h"

namespace lkv {

// zone: the hit code of the press (kHitLeft ... kHitBottomRight); frame and
// cursor in screen coordinates.
Rect ResizedPanel(const Rect& frame, int zone, int cursorX, int cursorY, int minWidth, int minHeight);

}  // namespace lkv
