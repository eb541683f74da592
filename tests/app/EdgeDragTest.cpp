// SPDX-License-Identifier: GPL-3.0-or-later
// Resizing the main window by its border panels.

#include <gtest/gtest.h>

#include "app/view/layout/EdgeDrag.h"
#include "skin/controls/FrameHitTest.h"
#include "tests/app/ShippedSkin.h"

namespace lkv::view {
namespace {

const VideoSurfaceMargins kMargins = MarginsOf(test::ShippedSkin());
constexpr Size kMinimum{1000, 698};

TEST(MarginsOf, TheShippedSkinsBordersControlBarAndVideoTop) {
    EXPECT_EQ(kMargins.leftBorder, 6);
    EXPECT_EQ(kMargins.rightEdgeStrip, 6);
    EXPECT_EQ(kMargins.controlBar, 96);
    EXPECT_EQ(kMargins.videoTop, 32);
}

TEST(RoundForVideoSurfaces, WidthToAMultipleOfFourHeightEven) {
    struct Case {
        Size in, out;
    };
    // m = width - 12 and t = height - 128.
    const Case cases[] = {
        {{1000, 698}, {1000, 698}}, {{1001, 698}, {1002, 698}}, {{1002, 698}, {1004, 698}}, {{1003, 698}, {1004, 698}},
        {{1004, 698}, {1004, 698}}, {{1000, 699}, {1000, 700}}, {{1001, 701}, {1002, 702}}, {{1000, 540}, {1000, 540}},
    };
    for (const Case& c : cases) {
        const Rect out = RoundForVideoSurfaces(RectAt({50, 40}, c.in), kMargins);
        EXPECT_EQ(out, RectAt({50, 40}, c.out)) << c.in.width << " x " << c.in.height;
    }
}

TEST(RubberBand, RedrawsOnlyOnChangeAndReleasesARoundedFrame) {
    RubberBand band;
    EXPECT_FALSE(band.Release(kMinimum, kMargins));  // a click without a drag
    const Rect frame = RectAt({100, 100}, {1000, 698});
    const auto first = band.Move(frame, kHitBottomRight, {1101, 799}, kMinimum);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (Rect{100, 100, 1101, 799}));
    EXPECT_FALSE(band.Move(frame, kHitBottomRight, {1101, 799}, kMinimum));
    // Past the minimum the band stays where the minimum stops it.
    EXPECT_EQ(band.Move(frame, kHitBottomRight, {400, 300}, kMinimum), RectAt({100, 100}, kMinimum));
    EXPECT_FALSE(band.Move(frame, kHitBottomRight, {500, 200}, kMinimum));
    EXPECT_TRUE(band.Move(frame, kHitBottomRight, {1102, 799}, kMinimum));
    EXPECT_EQ(band.Release(kMinimum, kMargins), RectAt({100, 100}, {1004, 700}));
    EXPECT_TRUE(band.band().isEmpty());
    EXPECT_FALSE(band.Release(kMinimum, kMargins));
}

TEST(RubberBand, ReleaseKeepsTheDraggedEdgesSide) {
    RubberBand band;
    const Rect frame = RectAt({300, 100}, {1000, 698});
    ASSERT_TRUE(band.Move(frame, kHitTopLeft, {99, 1}, kMinimum));
    // The left and top edges were dragged; the rounding grows right and down.
    EXPECT_EQ(band.Release(kMinimum, kMargins), (Rect{99, 1, 1300 + 1, 798 + 1}));
    // A minimum raised during the drag moves the dragged edges, not the others.
    ASSERT_TRUE(band.Move(frame, kHitTopLeft, {400, 200}, {900, 590}));
    EXPECT_EQ(band.Release(kMinimum, kMargins), (Rect{300, 100, 1300, 798}));
    ASSERT_TRUE(band.Move(frame, kHitBottomRight, {1200, 700}, {900, 590}));
    EXPECT_EQ(band.Release(kMinimum, kMargins), (Rect{300, 100, 1300, 798}));
}

}  // namespace
}  // namespace lkv::view
