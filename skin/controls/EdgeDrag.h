// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dragging a window's edges by the hit zones of a frame static: the edges the
// zone names follow the cursor, and a minimum size pushes the dragged edges
// back while the opposite edges stay. The main window, the docked map and
// the playlist panel all resize by this rule.

#include "skin/common/Rect.h"

namespace lkv {

bool MovesLeftEdge(int zone);
bool MovesRightEdge(int zone);
bool MovesTopEdge(int zone);
bool MovesBottomEdge(int zone);

// zone: the hit code of the press (kHitLeft ... kHitBottomRight); frame and
// cursor in screen coordinates. Any other zone leaves the frame as it is.
Rect DragEdges(const Rect& frame, int zone, int cursorX, int cursorY);
// Moves the dragged edges back until r is minWidth x minHeight at least.
Rect EnforceMinimum(Rect r, int zone, int minWidth, int minHeight);

}  // namespace lkv
