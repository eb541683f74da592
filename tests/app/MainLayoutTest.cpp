// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's layout for a client size over the shipped skin.

#include <gtest/gtest.h>

#include "app/view/layout/MainLayout.h"
#include "tests/app/ShippedSkin.h"

namespace lkv::view {
namespace {

// Checks how the main view's rectangles follow from the client size. FitPicture is tried alone
// first, then the fixture runs Relayout over the shipped skin: at the skin's own size, where the
// skin's rectangles must come back, and then smaller, wider and taller, with expected numbers
// worked out from the growth. Relayout gives no layout for a client under the minimum or while
// system maximised, so the helper unwraps its optional result for the tests that expect one. The
// last test pins the skin rectangles that the other numbers start from.
struct FitCase {
    Rect area;
    Rect picture;
};

TEST(FitPicture, LargestFourThreePictureCentredInTheArea) {
    const FitCase cases[] = {
        // Too wide: full height, centred horizontally.
        {{0, 0, 800, 450}, {100, 0, 700, 450}},
        // Too tall: full width, centred vertically. In double precision
        // 800 / 1.3333334 truncates to 599.
        {{0, 0, 800, 700}, {0, 50, 800, 650}},
        // The shipped video area is exactly 4:3.
        {{6, 32, 766, 602}, {6, 32, 766, 602}},
        // The short window of a small screen: 412 * 1.3333334 = 549.33.
        {{6, 32, 766, 444}, {111, 32, 660, 444}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // In the 760 x 412 case the picture is 549 wide, so 211 pixels are spare; half of that,
    // rounded down, is 105, and 6 + 105 gives the left edge 111.
    for (const FitCase& c : cases) {
        EXPECT_EQ(FitPicture(c.area), c.picture) << c.area.width() << " x " << c.area.height();
    }
}

TEST(FitPicture, SinglePrecisionKeepsTheFullWidthHeights) {
    // Widths whose height in double precision falls one pixel short.
    for (int width : {800, 1600, 2400}) {
        // A height of 5000 leaves the width as the limit: even 2400 needs just 1800 rows.
        const Rect picture = FitPicture({0, 0, width, 5000});
        EXPECT_EQ(picture.height(), width * 3 / 4) << width;
    }
}

class RelayoutTest : public ::testing::Test {
  protected:
    const MainSkinRects skin = test::ShippedSkin();
    // Initialised from skin, so it must stay declared after it.
    const Size minimum = SizeOf(skin.mainWindow);  // 1000 x 698 on a tall screen

    // A missing layout is recorded as a failure and replaced by an empty one, so the test goes on
    // without reading an empty optional.
    MainLayout At(Size client, Size min) {
        const auto layout = Relayout(skin, client, min, false);
        EXPECT_TRUE(layout.has_value());
        return layout.value_or(MainLayout{});
    }
};

TEST_F(RelayoutTest, LayoutSizeMatchesTheSkin) {
    const MainLayout l = At({1000, 698}, minimum);
    // The picture window is 20 pixels wider and 15 taller than the backdrop; the two share the
    // left edge 6 and the bottom edge 17 + 585 = 32 + 570 = 602.
    EXPECT_EQ(l.pictureWindow, RectAt({6, 17}, {780, 585}));
    EXPECT_EQ(l.backdrop, RectAt({6, 32}, {760, 570}));
    EXPECT_EQ(l.titleBar, skin.titleBar);
    EXPECT_EQ(l.controlBar, skin.controlBar);
    EXPECT_EQ(l.leftBorder, skin.leftBorder);
    EXPECT_EQ(l.rightEdgeStrip, skin.rightEdgeStrip);
    EXPECT_EQ(l.rightBorderUpper, skin.rightBorderUpper);
    EXPECT_EQ(l.rightBorderLower, skin.rightBorderLower);
    for (const ControlRule& rule : kControlRules)
        EXPECT_EQ(l[rule.control], skin[rule.control]) << IndexOf(rule.control);
}

TEST_F(RelayoutTest, SmallScreenHeightKeepsThePictureFourThree) {
    // The minimum is lowered along with the client, since 540 rows under the usual 698 would give
    // no layout.
    const MainLayout l = At({1000, 540}, {1000, 540});
    // The picture is 549 wide in 412 rows; the same 20 and 15 extra pixels make 569 x 427, and the
    // bottom stays at 444, where the control bar starts.
    EXPECT_EQ(l.pictureWindow, RectAt({111, 17}, {569, 427}));
    EXPECT_EQ(l.backdrop, RectAt({6, 32}, {760, 412}));
    EXPECT_EQ(l.controlBar, RectAt({0, 444}, {1000, 96}));
    EXPECT_EQ(l.rightBorderLower, RectAt({766, 272}, {228, 412 - 240}));
}

TEST_F(RelayoutTest, WiderWindowMovesEachControlByItsRule) {
    const MainLayout l = At({1200, 698}, minimum);
    struct Expect {
        Control control;
        int left;
    };
    // The window grows by 200. Controls kept to the right move by all of it (Close 966 to 1166),
    // the centred group by half (Previous 264 to 364), and those kept to the left stay
    // (PositionSlider at 14).
    const Expect lefts[] = {
        {Control::Close, 1166},        {Control::Maximise, 1136},
        {Control::Minimise, 1106},     {Control::CardFormatting, 1000},
        {Control::HomePage, 10},       {Control::Previous, 364},
        {Control::Play, 408},          {Control::Pause, 408},
        {Control::BigMap, 776},        {Control::AdjustmentGroup, 832},
        {Control::RateReset, 836},     {Control::SpeedValue, 116},
        {Control::RateText, 1000},     {Control::PlaylistButton, 570},
        {Control::PositionSlider, 14},  {Control::TimeText, 1018},
    };
    for (const Expect& e : lefts) {
        const Rect& r = l[e.control];
        EXPECT_EQ(r.left, e.left) << IndexOf(e.control);
        // Only the slider changes size; nothing changes row.
        EXPECT_EQ(r.top, skin[e.control].top) << IndexOf(e.control);
        if (e.control != Control::PositionSlider) {
            EXPECT_EQ(SizeOf(r), SizeOf(skin[e.control])) << IndexOf(e.control);
        }
    }
    // The slider stretches up to the time read-out, which keeps to the right end.
    EXPECT_EQ(l[Control::PositionSlider].right, 1014);
    EXPECT_EQ(l.rightBorderUpper.left, 966);
    EXPECT_EQ(l.rightBorderLower.left, 966);
    EXPECT_EQ(l.rightEdgeStrip, (Rect{1194, 0, 1200, 698}));
    EXPECT_EQ(l.titleBar, (Rect{0, 0, 1200, 32}));
    EXPECT_EQ(l.controlBar, (Rect{0, 602, 1200, 698}));
    EXPECT_EQ(l.backdrop, RectAt({6, 32}, {960, 570}));
    // The area is now 960 wide but still 570 high, so the picture keeps its size and is centred: 6
    // + (960 - 760) / 2 = 106.
    EXPECT_EQ(l.picture, RectAt({106, 32}, {760, 570}));
}

TEST_F(RelayoutTest, OddGrowthCentresTheGroupRoundedTowardsZero) {
    struct Case {
        int width, previousLeft, playLeft;
    };
    // Half of 1 and of 201 pixels is 0 and 100: the group never moves the odd pixel.
    const Case cases[] = {{1001, 264, 308}, {1201, 364, 408}, {1202, 365, 409}};
    for (const Case& c : cases) {
        const MainLayout l = At({c.width, 698}, minimum);
        EXPECT_EQ(l[Control::Previous].left, c.previousLeft) << c.width;
        EXPECT_EQ(l[Control::Play].left, c.playLeft) << c.width;
    }
}

TEST_F(RelayoutTest, TallerWindowGrowsTheVideoAreaAndLowerBorder) {
    const MainLayout l = At({1000, 898}, minimum);
    EXPECT_EQ(l.controlBar, RectAt({0, 802}, {1000, 96}));
    EXPECT_EQ(l.backdrop, RectAt({6, 32}, {760, 770}));
    // The 200 new rows go to the video area, and the width still limits the picture: 32 + (770 -
    // 570) / 2 = 132.
    EXPECT_EQ(l.picture, RectAt({6, 132}, {760, 570}));
    EXPECT_EQ(l.rightBorderUpper, skin.rightBorderUpper);
    EXPECT_EQ(l.rightBorderLower, RectAt({766, 272}, {228, 530}));
    EXPECT_EQ(l.leftBorder, (Rect{0, 0, 6, 898}));
}

TEST_F(RelayoutTest, NothingBelowTheMinimumOrWhileSystemMaximised) {
    // One pixel short in either direction is enough for no layout, while the exact minimum still
    // gives one. The last argument wins over a size that would otherwise do.
    EXPECT_FALSE(Relayout(skin, {999, 698}, minimum, false));
    EXPECT_FALSE(Relayout(skin, {1000, 697}, minimum, false));
    EXPECT_FALSE(Relayout(skin, {1200, 800}, minimum, true));
    EXPECT_TRUE(Relayout(skin, {1000, 698}, minimum, false));
}

TEST(ReadMainSkinRects, ControlsAreRelativeToTheirBar) {
    const MainSkinRects skin = test::ShippedSkin();
    EXPECT_EQ(skin[Control::Close], RectAt({966, 4}, {28, 24}));
    EXPECT_EQ(skin[Control::Previous], RectAt({264, 42}, {40, 40}));
    // Play and Pause share one place, which is why both are expected at 408 in the wider window.
    EXPECT_EQ(skin[Control::Pause], skin[Control::Play]);
    EXPECT_EQ(skin[Control::PositionSlider], RectAt({14, 6}, {800, 18}));
    EXPECT_EQ(skin[Control::TimeText], RectAt({818, 4}, {168, 22}));
    EXPECT_EQ(skin.controlBar, RectAt({0, 602}, {1000, 96}));
    EXPECT_EQ(SizeOf(skin.controlPanel), (Size{720, 96}));
}

}  // namespace
}  // namespace lkv::view
