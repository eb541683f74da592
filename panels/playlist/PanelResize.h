// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist panel's resize by dragging the top edge of its title bar or
// the bottom edge of its bottom bar: the outline that follows the cursor and
// the rectangle the panel settles at. Screen coordinates.

#include <optional>

#include "skin/common/Rect.h"

namespace lkv::playlist {

// The panel with the edges named by the hit code (10 left ... 17 right and
// bottom) moved to the cursor; never inside out. topStop: the highest the
// top edge may go (the bottom of the main window's control row while the
// panel hangs below it).
Rect DragPanelEdges(const Rect& panel, int hit, int cursorX, int cursorY, std::optional<int> topStop = std::nullopt);

// The outline as the panel takes it: the skin width, and at least the skin
// height, grown away from the dragged edge.
Rect SettlePanel(const Rect& outline, int hit, int skinWidth, int minimumHeight);

// Where the top edge of a panel at `panel` stops under the main window at
// `frame`: the frame's bottom, when the panel hangs below the frame and
// overlaps it sideways; nothing otherwise.
std::optional<int> TopStopUnder(const Rect& frame, const Rect& panel);

}  // namespace lkv::playlist
