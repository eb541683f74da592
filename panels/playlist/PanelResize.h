#pragma once
// The playlist panel's resize by dragging the top edge of its title bar or
// the bottom edge of its bottom bar: the outline that follows the cursor and
// the rectangle the panel settles at. Screen coordinates.

#include "skin/common/Rect.h"

namespace lkv::playlist {

// The panel with the edges named by the hit code (10 left ... 17 right and
// bottom) moved to the cursor; never inside out.
Rect DragPanelEdges(const Rect& panel, int hit, int cursorX, int cursorY);

// The outline as the panel takes it: the skin width, and at least the skin
// height, grown away from the dragged edge.
Rect SettlePanel(const Rect& outline, int hit, int skinWidth, int minimumHeight);

}  // namespace lkv::playlist
