// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/EdgeDrag.h"

#include "skin/controls/FrameHitTest.h"

namespace lkv {

bool MovesLeftEdge(int zone) { return zone == kHitLeft || zone == kHitTopLeft || zone == kHitBottomLeft; }
bool MovesRightEdge(int zone) { return zone == kHitRight || zone == kHitTopRight || zone == kHitBottomRight; }
bool MovesTopEdge(int zone) { return zone == kHitTop || zone == kHitTopLeft || zone == kHitTopRight; }
bool MovesBottomEdge(int zone) { return zone == kHitBottom || zone == kHitBottomLeft || zone == kHitBottomRight; }

// The result may be inverted when the cursor passes the opposite edge; EnforceMinimum repairs
// that, since a negative size is also below the minimum. Dragging the left edge of 100..300 to 350
// gives width -50, and a minimum of 120 puts left back at 180.
Rect DragEdges(const Rect& frame, int zone, int cursorX, int cursorY) {
    Rect r = frame;
    if (MovesLeftEdge(zone)) r.left = cursorX;
    if (MovesRightEdge(zone)) r.right = cursorX;
    if (MovesTopEdge(zone)) r.top = cursorY;
    if (MovesBottomEdge(zone)) r.bottom = cursorY;
    return r;
}

Rect EnforceMinimum(Rect r, int zone, int minWidth, int minHeight) {
    if (r.width() < minWidth) {
        // The else branch also serves zones that move neither side: a too narrow frame dragged by
        // its top edge grows to the left.
        if (MovesRightEdge(zone))
            r.right = r.left + minWidth;
        else
            r.left = r.right - minWidth;
    }
    if (r.height() < minHeight) {
        if (MovesBottomEdge(zone))
            r.bottom = r.top + minHeight;
        else
            r.top = r.bottom - minHeight;
    }
    return r;
}

}  // namespace lkv
