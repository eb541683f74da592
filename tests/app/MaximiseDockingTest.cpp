// SPDX-License-Identifier: GPL-3.0-or-later
// The docked panels under the main window and the program's own maximise,
// checked where the docking panels' own arithmetic puts the panels.

#include <gtest/gtest.h>

#include "app/view/layout/MaximiseLayout.h"
#include "panels/docking/DockingMath.h"
#include "tests/app/ShippedSkin.h"

namespace lkv::view {
namespace {

// Where a panel ends after Place and an immediate SlideIn under frame.
Rect Docked(const Rect& frame, const PanelDock& d) {
    const dock::Point p =
        dock::SlideInPosition(frame, d.placeRect.width(), static_cast<int>(d.alignment), d.horizontalOffset);
    return RectAt({p.x, p.y}, SizeOf(d.placeRect));
}

class DockingTest : public ::testing::Test {
  protected:
    const MainSkinRects skin = test::ShippedSkin();
    const Size minimum{1000, 698};
};

TEST_F(DockingTest, LayoutSizePanelsSitSideBySideUnderTheFrame) {
    const Rect frame = RectAt({0, 0}, {1000, 698});
    const DockedPanels panels = LayoutSizeDocking(skin);
    EXPECT_EQ(Docked(frame, panels.sensor), (Rect{0, 698, 290, 868}));
    EXPECT_EQ(Docked(frame, panels.playlist), (Rect{290, 698, 710, 868}));
    EXPECT_EQ(Docked(frame, panels.map), (Rect{710, 698, 1000, 868}));
}

TEST_F(DockingTest, MaximiseLeavesABandForThePanelsAndRestoresExactly) {
    MaximiseLayout maximise;
    const Rect before = RectAt({460, 86}, {1000, 698});
    const Rect workArea{0, 0, 1920, 1040};  // 1920 x 1080 with a 40-pixel strut at the bottom

    const MaximiseLayout::Step on = maximise.Toggle(skin, before, workArea, minimum);
    EXPECT_TRUE(maximise.maximised());
    EXPECT_EQ(on.frame, RectAt({0, 0}, {1920, 862}));
    EXPECT_EQ(Docked(on.frame, on.panels.sensor), RectAt({0, 862}, {290, 170}));
    EXPECT_EQ(Docked(on.frame, on.panels.playlist), RectAt({290, 862}, {420, 170}));
    EXPECT_EQ(Docked(on.frame, on.panels.map), RectAt({710, 862}, {1210, 170}));

    const MaximiseLayout::Step off = maximise.Toggle(skin, on.frame, workArea, minimum);
    EXPECT_FALSE(maximise.maximised());
    EXPECT_EQ(off.frame, before);
    const DockedPanels layoutSize = LayoutSizeDocking(skin);
    EXPECT_EQ(off.panels.sensor, layoutSize.sensor);
    EXPECT_EQ(off.panels.playlist, layoutSize.playlist);
    EXPECT_EQ(off.panels.map, layoutSize.map);

    // A second round stores the rectangle of that moment, not the first one.
    const Rect moved = RectAt({100, 50}, {1204, 700});
    maximise.Toggle(skin, moved, workArea, minimum);
    EXPECT_EQ(maximise.Toggle(skin, on.frame, workArea, minimum).frame, moved);
}

TEST_F(DockingTest, MaximiseOnAMonitorOffTheOrigin) {
    MaximiseLayout maximise;
    const Rect workArea{1920, 27, 3200, 1024};
    const MaximiseLayout::Step on = maximise.Toggle(skin, RectAt({2000, 100}, {1000, 698}), workArea, minimum);
    EXPECT_EQ(on.frame, (Rect{1920, 27, 3200, 1024 - 178}));
    EXPECT_EQ(Docked(on.frame, on.panels.sensor).left, 1920);
    EXPECT_EQ(Docked(on.frame, on.panels.playlist).left, 1920 + 290);
    EXPECT_EQ(Docked(on.frame, on.panels.map), (Rect{1920 + 710, 846, 3200, 846 + 170}));
}

TEST_F(DockingTest, MaximisedFrameNeverBelowTheMinimum) {
    MaximiseLayout maximise;
    // A 1024 x 600 screen: 560 - 178 would leave a 382-pixel frame.
    const MaximiseLayout::Step on = maximise.Toggle(skin, RectAt({0, 0}, {1000, 540}), {0, 0, 1024, 560}, {1000, 540});
    EXPECT_EQ(on.frame, RectAt({0, 0}, {1024, 540}));
    EXPECT_EQ(on.panels.map.placeRect.width(), 1024 - 710);
    // A frame narrower than the sensor and playlist panels gives the map no width rather than a negative one.
    const MainSkinRects narrow = [&] {
        MainSkinRects s = skin;
        s.playlistPanel.right = 900;
        return s;
    }();
    MaximiseLayout other;
    EXPECT_EQ(
        other.Toggle(narrow, RectAt({0, 0}, {1000, 698}), {0, 0, 1024, 1040}, minimum).panels.map.placeRect.width(), 0);
}

}  // namespace
}  // namespace lkv::view
