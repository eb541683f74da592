// SPDX-License-Identifier: GPL-3.0-or-later
// Minimum size and the rounded-corner mask of the main window.

#include <gtest/gtest.h>

#include <vector>

#include "app/view/layout/WindowShape.h"

namespace lkv::view {
namespace {

// Without a layout size the minimum is 974 x 590; with one it is that size. The screen height
// decides the rest: at 769 the layout's 698 rows still stand, while at 768 and below the height
// drops to 540. The width is never cut.
TEST(MinimumSize, InitialThenLayoutSizeShortOnSmallScreens) {
    struct Case {
        std::optional<Size> layout;
        int screenHeight;
        Size minimum;
    };
    const Case cases[] = {
        {std::nullopt, 1080, {974, 590}},    {std::nullopt, 768, {974, 540}},     {Size{1000, 698}, 1080, {1000, 698}},
        {Size{1000, 698}, 769, {1000, 698}}, {Size{1000, 698}, 768, {1000, 540}}, {Size{1000, 698}, 600, {1000, 540}},
    };
    for (const Case& c : cases) EXPECT_EQ(MinimumSize(c.layout, c.screenHeight), c.minimum) << c.screenHeight;
}

// Counts the rectangles that hold a pixel: 0 means it is cut away, 1 that it is covered, and 2 or
// more that rectangles overlap.
int CoveredCount(const std::vector<Rect>& rects, int x, int y) {
    int n = 0;
    for (const Rect& r : rects) n += r.contains(x, y) ? 1 : 0;
    return n;
}

TEST(CornerMask, CutsFiveRowsAtEachCorner) {
    const Size size{1000, 698};
    const auto mask = CornerMask(size, false);
    ASSERT_TRUE(mask.has_value());
    const int w = size.width, h = size.height;
    EXPECT_EQ(CoveredCount(*mask, 4, 0), 0);
    EXPECT_EQ(CoveredCount(*mask, 5, 0), 1);
    EXPECT_EQ(CoveredCount(*mask, w - 5, h - 1), 0);
    EXPECT_EQ(CoveredCount(*mask, w - 6, h - 1), 1);
    // Per row from the edge: the first covered column at each of the four
    // corners, and each pixel covered at most once.
    const int notch[] = {5, 3, 2, 1, 1, 0};
    // Row i is checked from the top and again from the bottom. The sixth notch is 0, which shows
    // that the cut ends after five rows; it has no cut column beside it, hence the test for
    // notches above 0.
    for (int i = 0; i < 6; ++i) {
        for (int y : {i, h - 1 - i}) {
            EXPECT_EQ(CoveredCount(*mask, notch[i], y), 1) << "row " << y;
            EXPECT_EQ(CoveredCount(*mask, w - 1 - notch[i], y), 1) << "row " << y;
            if (notch[i] > 0) {
                EXPECT_EQ(CoveredCount(*mask, notch[i] - 1, y), 0) << "row " << y;
                EXPECT_EQ(CoveredCount(*mask, w - notch[i], y), 0) << "row " << y;
            }
        }
    }
    long area = 0;
    for (const Rect& r : *mask) area += long(r.width()) * r.height();
    // Each corner loses 5 + 3 + 2 + 1 + 1 = 12 pixels, so 698000 - 48 = 697952 remain. The sum
    // would also give away an overlap or a gap in rows not looked at above.
    EXPECT_EQ(area, long(w) * h - 4 * (5 + 3 + 2 + 1 + 1));
}

TEST(CornerMask, FollowsTheSizeAndStaysInsideTinyWindows) {
    for (Size size : {Size{60, 40}, Size{20, 12}, Size{12, 7}, Size{6, 3}, Size{1, 1}, Size{0, 0}}) {
        const auto mask = CornerMask(size, false);
        ASSERT_TRUE(mask.has_value());
        // For the 0 x 0 window no rectangle can be both non-empty and inside, so its mask must be
        // a list with nothing in it.
        for (const Rect& r : *mask) {
            EXPECT_FALSE(r.isEmpty());
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= size.width && r.bottom <= size.height);
        }
        // No pixel twice; the middle row of a tall enough window is whole.
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) EXPECT_LE(CoveredCount(*mask, x, y), 1);
        // Five cut rows at the top and five at the bottom need a height of 10. At 20 x 12 the rows
        // 0 to 4 and 7 to 11 are cut, and row 6 is whole.
        if (size.height >= 10) {
            EXPECT_EQ(CoveredCount(*mask, 0, size.height / 2), 1);
        }
    }
}

// No value at all means no mask, which differs from a mask without rectangles: that one would
// cover nothing.
TEST(CornerMask, NoneWhileMaximisedBySystem) { EXPECT_FALSE(CornerMask({1920, 1080}, true).has_value()); }

}  // namespace
}  // namespace lkv::view
