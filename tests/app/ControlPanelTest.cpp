// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen control panel's places and its show and hide decisions.

#include <gtest/gtest.h>

#include "app/view/layout/ControlPanelPlacement.h"

namespace lkv::view {
namespace {

// Checks the panel's geometry with plain numbers and no widget: where a 720 by 96 panel is placed,
// and how a 70-pixel band at the bottom of the screen both reveals it and keeps it from hiding.
constexpr Size kPanel{720, 96};

TEST(ControlPanelPlacement, BottomCentreOfThePrimaryScreenThenOfTheMonitor) {
    EXPECT_EQ(ControlPanelStartOrigin(kPanel, {1920, 1080}), (Point{600, 984}));
    EXPECT_EQ(ControlPanelFullScreenRect(kPanel, RectAt({1920, 0}, {1280, 1024})), RectAt({2200, 928}, kPanel));
    // The monitor's top edge counts too: 1080 + 1200 - 96 = 2184.
    EXPECT_EQ(ControlPanelFullScreenRect(kPanel, RectAt({0, 1080}, {1920, 1200})), RectAt({600, 2184}, kPanel));
}

TEST(ControlPanelReveal, OnlyInTheBottomBandOfTheFullScreenSlot) {
    struct Case {
        std::optional<int> fullScreenSlot;
        int windowSlot;
        int clientY;
        bool reveals;
    };
    // With a height of 1080 the band begins at 1010. The last three rows have the cursor inside it
    // and fail on the slot alone: there is no full-screen slot, or it differs from the window's.
    const Case cases[] = {
        {0, 0, 1080 - 70, true},        {0, 0, 1079, true},   {0, 0, 1080 - 71, false}, {0, 0, 0, false},
        {std::nullopt, 0, 1079, false}, {0, -1, 1079, false}, {1, 0, 1079, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RevealsControlPanel(c.fullScreenSlot, c.windowSlot, c.clientY, 1080), c.reveals)
            << c.fullScreenSlot.value_or(-99) << " " << c.windowSlot << " " << c.clientY;
    }
}

TEST(ControlPanelHide, TickHidesAboveTheBandOfTheFullScreenMonitor) {
    struct Case {
        Rect monitor;
        int cursorY;
        bool hides;
    };
    const Rect primary = RectAt({0, 0}, {1920, 1080});
    const Rect below = RectAt({0, 1080}, {1280, 1024});  // a monitor under the primary one
    // On the primary screen 1080 - 70 = 1010 keeps the panel and 1009 hides it. The lower monitor
    // ends at 1080 + 1024 = 2104, so its band begins at 2034, which is 1080 + 954.
    const Case cases[] = {
        {primary, 1009, true},
        {primary, 1010, false},
        {primary, 1079, false},
        {primary, 0, true},
        {below, 1080 + 953, true},
        {below, 1080 + 954, false},
        {below, 1500, true},
        // The band is measured on the full-screen monitor, not the primary one.
        {below, 1010, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HidesControlPanel(c.cursorY, c.monitor), c.hides) << c.monitor.top << " " << c.cursorY;
    }
}

}  // namespace
}  // namespace lkv::view
