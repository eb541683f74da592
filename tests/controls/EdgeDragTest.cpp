// SPDX-License-Identifier: GPL-3.0-or-later
// The edge-drag rule the main window, the docked map and the playlist share:
// the zone's edges follow the cursor, the minimum pushes the dragged ones back.

#include <gtest/gtest.h>

#include "skin/controls/EdgeDrag.h"
#include "skin/controls/FrameHitTest.h"

namespace lkv {
namespace {

// A 1000 x 698 minimum, as the main window's at the layout size.
TEST(DragEdges, EachZoneMovesItsEdgesAndStopsAtTheMinimum) {
    const Rect frame{100, 100, 1100, 798};
    struct Case {
        int zone;
        int x, y;  // the cursor
        Rect band;
    };
    const Case cases[] = {
        {kHitRight, 1300, 5, {100, 100, 1300, 798}},
        {kHitLeft, 40, 5, {40, 100, 1100, 798}},
        {kHitBottom, 5, 900, {100, 100, 1100, 900}},
        {kHitTop, 5, 20, {100, 20, 1100, 798}},
        {kHitBottomRight, 1250, 850, {100, 100, 1250, 850}},
        {kHitTopLeft, 0, 0, {0, 0, 1100, 798}},
        {kHitTopRight, 1200, 50, {100, 50, 1200, 798}},
        {kHitBottomLeft, 60, 820, {60, 100, 1100, 820}},
        // Below the minimum: the dragged edge goes back, the other stays.
        {kHitRight, 900, 5, {100, 100, 1100, 798}},
        {kHitLeft, 600, 5, {100, 100, 1100, 798}},
        {kHitLeft, 1500, 5, {100, 100, 1100, 798}},  // dragged past the right edge
        {kHitTop, 5, 500, {100, 100, 1100, 798}},
        {kHitBottom, 5, 300, {100, 100, 1100, 798}},
        {kHitTopLeft, 900, 600, {100, 100, 1100, 798}},
        {kHitBottomRight, 150, 150, {100, 100, 1100, 798}},
        {kHitBottomLeft, 300, 1000, {100, 100, 1100, 1000}},
    };
    for (const Case& c : cases) {
        const Rect dragged = DragEdges(frame, c.zone, c.x, c.y);
        EXPECT_EQ(EnforceMinimum(dragged, c.zone, 1000, 698), c.band)
            << "zone " << c.zone << " at " << c.x << ", " << c.y;
    }
}

TEST(DragEdges, OtherZonesLeaveTheFrameAsItIs) {
    const Rect frame{100, 100, 1100, 798};
    for (int zone : {int{kHitNowhere}, int{kHitClient}, 9, 18})
        EXPECT_EQ(DragEdges(frame, zone, 5, 5), frame) << zone;
}

}  // namespace
}  // namespace lkv
