// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/playlist/PanelResize.h"

#include <algorithm>

#include "skin/controls/EdgeDrag.h"

namespace lkv::playlist {

// Computes the rectangles of an edge drag without touching a window. TopStopUnder supplies the
// limit for DragPanelEdges, whose last outline SettlePanel turns into the final size. The stop is
// applied before the inversion checks, so a top edge held there still pushes the bottom down.
Rect DragPanelEdges(const Rect& panel, int hit, int cursorX, int cursorY, std::optional<int> topStop) {
    Rect r = DragEdges(panel, hit, cursorX, cursorY);
    if (topStop && MovesTopEdge(hit)) r.top = std::max(r.top, *topStop);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

Rect SettlePanel(const Rect& outline, int hit, int skinWidth, int minimumHeight) {
    Rect r = outline;
    r.right = r.left + skinWidth;
    return EnforceMinimum(r, hit, 0, minimumHeight);
}

std::optional<int> TopStopUnder(const Rect& frame, const Rect& panel) {
    // Edges that merely touch count as side by side.
    const bool sideBySide = panel.right <= frame.left || panel.left >= frame.right;
    if (sideBySide || panel.top < frame.bottom) return std::nullopt;
    return frame.bottom;
}

}  // namespace lkv::playlist
