// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/docking/DockingMath.h"

#include <cstdlib>

namespace lkv::dock {
namespace {

// Computes panel positions from screen rectangles and keeps no state between calls. AlignedX gives
// the base x on which placing, sliding in, following and anchoring build. AnchorOffset and
// FollowPosition are a pair: the first measures how far the panel is from its docked place, the
// second restores that distance after the target has moved. SnapWhileDragging settles x before y,
// because the test for y uses the x already snapped. Tolerances are inclusive, so a distance of
// exactly kSnapDistance still snaps.
bool Within(int a, int b) { return std::abs(a - b) <= kSnapDistance; }
bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }
// The span [lo, hi] of the panel crosses the edge.
bool Spans(int lo, int hi, int edge) { return lo < edge && hi > edge; }

}  // namespace

int AlignedX(const Rect& T, int width, int alignment) {
    switch (alignment) {
        // A target from 100 to 900 and a width of 300 give 350. A wider panel overhangs on both
        // sides.
        case kAlignCentre: return T.left + (T.right - T.left - width) / 2;
        case kAlignRight: return T.right - width;
        default: return T.left;
    }
}

Point PlacePosition(const Rect& T, int width, int height, int alignment, int horizontalOffset) {
    return {AlignedX(T, width, alignment) + horizontalOffset, T.bottom - height};
}

Point SlideInPosition(const Rect& T, int width, int alignment, int horizontalOffset) {
    return {AlignedX(T, width, alignment) + horizontalOffset, T.bottom};
}

Point FollowPosition(const Rect& T, int width, int alignment, int anchorOffset, int horizontalOffset) {
    const int aligned = AlignedX(T, width, alignment) + horizontalOffset;
    // The sign mirrors AnchorOffset. Right-aligned, a panel at 580 with its place at 600 has
    // offset -20; when the place moves to 700 it goes to 680.
    return {alignment == kAlignRight ? aligned + anchorOffset : aligned - anchorOffset, T.bottom};
}

// Only the vertical distance counts; how far the panel sits to the side does not matter.
bool IsAttached(const Rect& T, const Rect& panel) { return Within(T.bottom, panel.top); }

std::optional<int> ReattachX(const Rect& T, const Rect& panel, int layoutWidth) {
    if (!IsAttached(T, panel)) return std::nullopt;
    if (Within(T.left, panel.left)) return T.left;
    // The first match wins. With T.right at 1000 this column is at 736, and a panel at 730 is
    // pulled to it.
    if (Within(T.right - kSnapColumn, panel.left)) return T.right - kSnapColumn;
    if (Within(T.right - layoutWidth + kSnapColumn, panel.left)) return T.right - layoutWidth + kSnapColumn;
    // Near no column, the panel attaches at the x it has.
    return panel.left;
}

int AnchorOffset(const Rect& T, const Rect& panel, int alignment, int horizontalOffset) {
    const int place = AlignedX(T, panel.width(), alignment) + horizontalOffset;
    return alignment == kAlignRight ? panel.left - place : place - panel.left;
}

Point SnapWhileDragging(const Rect& T, const Rect& proposed, int layoutWidth) {
    int x = proposed.left, y = proposed.top;
    const int w = proposed.width(), h = proposed.height();
    const int L = T.left, R = T.right;

    // The Spans tests catch a panel taller than the target that covers it with both its own edges
    // far outside.
    const bool verticallyNear = Between(y, T.top - kSnapDistance, T.bottom + kSnapDistance) ||
                                Between(y + h, T.top - kSnapDistance, T.bottom + kSnapDistance) ||
                                Spans(y, y + h, T.top) || Spans(y, y + h, T.bottom);
    if (verticallyNear) {
        // At most one x snap applies, and the target's edges come before the inner columns.
        if (Within(x, L))
            x = L;
        else if (Within(x + w, L))
            x = L - w;
        else if (Within(x, R))
            x = R;
        else if (Within(x + w, R))
            x = R - w;
        else if (Between(x, R - kSnapColumn - 10, R - kSnapColumn + 10))
            x = R - kSnapColumn;
        else if (Between(x, R - layoutWidth + kSnapColumn - 10, R - layoutWidth + kSnapColumn + 10))
            x = R - layoutWidth + kSnapColumn;
    }

    const bool horizontallyNear = Between(x, L - kSnapDistance, R + kSnapDistance) ||
                                  Between(x + w, L - kSnapDistance, R + kSnapDistance) || Spans(x, x + w, L) ||
                                  Spans(x, x + w, R);
    if (!horizontallyNear) return {x, y};

    // In order: tops level, bottoms level, sitting on top, hanging below. With T.bottom at 700, a
    // panel 100 high proposed at 706 lands on 700, where IsAttached holds.
    if (Within(y, T.top))
        y = T.top;
    else if (Within(y + h, T.bottom))
        y = T.bottom - h;
    else if (Within(y + h, T.top))
        y = T.top - h;
    else if (Within(y, T.bottom))
        y = T.bottom;
    return {x, y};
}

}  // namespace lkv::dock
