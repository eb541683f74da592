/*
 * Computes a panel's outline during an edge drag and its final rectangle on release, the same hit
 * code telling both steps which edges move.
 */
#include "panels/playlist/PanelResize.h"

#include "skin/controls/FrameHitTest.h"

namespace lkv::playlist {
namespace {

bool MovesBottom(int hit) { return hit == kHitBottom || hit == kHitBottomLeft || hit == kHitBottomRight; }

}  // namespace

Rect DragPanelEdges(const Rect& panel, int hit, int cursorX, int cursorY) {
    Rect r = panel;
    // A corner code matches two of these tests and moves both edges.
    if (hit == kHitLeft || hit == kHitTopLeft || hit == kHitBottomLeft) r.left = cursorX;
    if (hit == kHitRight || hit == kHitTopRight || hit == kHitBottomRight) r.right = cursorX;
    if (hit == kHitTop || hit == kHitTopLeft || hit == kHitTopRight) r.top = cursorY;
    if (MovesBottom(hit)) r.bottom = cursorY;
    // Dragging the left edge to 450 past a right edge at 400 leaves both at 450, an empty outline.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

Rect SettlePanel(const Rect& outline, int hit, int skinWidth, int minimumHeight) {
    Rect r = outline;
    r.right = r.left + skinWidth;
    // The undragged edge stays put. For an outline from 500 to 600 and a minimum of 300, a bottom
    // drag gives 500 to 800, a top drag 300 to 600.
    if (r.height() < minimumHeight) {
        if (MovesBottom(hit))
            r.bottom = r.top + minimumHeight;
        else
            r.top = r.bottom - minimumHeight;
    }
    return r;
}

}  // namespace lkv::playlist
