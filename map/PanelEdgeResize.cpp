/*
 * Computes a resized rectangle by moving the edges named by the hit zone to the cursor and then
 * enforcing the minimum size, with a corner zone moving one edge on each axis.
 */
#include "map/PanelEdgeResize.h"

#include "skin/controls/FrameHitTest.h"

namespace lkv {
namespace {

bool MovesLeft(int zone) { return zone == kHitLeft || zone == kHitTopLeft || zone == kHitBottomLeft; }
bool MovesRight(int zone) { return zone == kHitRight || zone == kHitTopRight || zone == kHitBottomRight; }
bool MovesTop(int zone) { return zone == kHitTop || zone == kHitTopLeft || zone == kHitTopRight; }
bool MovesBottom(int zone) { return zone == kHitBottom || zone == kHitBottomLeft || zone == kHitBottomRight; }

}  // namespace

Rect ResizedPanel(const Rect& frame, int zone, int cursorX, int cursorY, int minWidth, int minHeight) {
    Rect r = frame;
    if (MovesLeft(zone)) r.left = cursorX;
    if (MovesRight(zone)) r.right = cursorX;
    if (MovesTop(zone)) r.top = cursorY;
    if (MovesBottom(zone)) r.bottom = cursorY;
    // With left 100, right 500 and a minimum width of 300, dragging the left edge to 350 leaves
    // 150, so left goes back to 200 and right stays at 500.
    if (r.width() < minWidth) {
        if (MovesRight(zone))
            r.right = r.left + minWidth;
        else
            r.left = r.right - minWidth;
    }
    if (r.height() < minHeight) {
        if (MovesBottom(zone))
            r.bottom = r.top + minHeight;
        else
            r.top = r.bottom - minHeight;
    }
    return r;
}

}  // namespace lkv
