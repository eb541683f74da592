// SPDX-License-Identifier: GPL-3.0-or-later
// First placement of the main window and the dialogs' centring reference.

#include <gtest/gtest.h>

#include <vector>

#include "app/view/layout/StartPlacement.h"

namespace lkv::view {
namespace {

constexpr Size kLayout{1000, 698};
constexpr int kMapPanelHeight = 170;

TEST(PlaceAtStart, CentredWithTheMapPanelShortOnSmallScreens) {
    struct Case {
        Size screen;
        Rect workArea;
        Rect frame;
        Size minimum;
    };
    const Case cases[] = {
        // Small screen: at the top, 540 high.
        {{1366, 768}, {0, 0, 1366, 728}, RectAt({183, 0}, {1000, 540}), {1000, 540}},
        {{1920, 1080}, {0, 0, 1920, 1040}, RectAt({460, 86}, {1000, 698}), {1000, 698}},
        // (900 - 698 - 170 - 40) / 2 is -4: the title bar would start off-screen.
        {{1440, 900}, {0, 0, 1440, 860}, RectAt({220, 0}, {1000, 698}), {1000, 698}},
        // A panel at the top of the screen keeps the window below it.
        {{1440, 900}, {0, 27, 1440, 900}, RectAt({220, 27}, {1000, 698}), {1000, 698}},
        {{1366, 768}, {0, 27, 1366, 768}, RectAt({183, 27}, {1000, 540}), {1000, 540}},
        {{1920, 1080}, {0, 27, 1920, 1080}, RectAt({460, 86}, {1000, 698}), {1000, 698}},
        // Not smaller than the layout: at the origin.
        {{1000, 1080}, {0, 0, 1000, 1080}, RectAt({0, 86}, {1000, 698}), {1000, 698}},
    };
    for (const Case& c : cases) {
        const StartPlacement p = PlaceAtStart(kLayout, c.screen, c.workArea, kMapPanelHeight);
        EXPECT_EQ(p.frame, c.frame) << c.screen.width << " x " << c.screen.height << " top " << c.workArea.top;
        EXPECT_EQ(p.minimum, c.minimum) << c.screen.width << " x " << c.screen.height;
    }
}

TEST(CentringReference, StartUsesTwentyPixelsForThePanels) {
    EXPECT_EQ(StartCentringReference(RectAt({460, 86}, {1000, 698})), (CentringReference{1920, 86 + 784 + 20}));
}

TEST(CentringReference, CountsTheTallestPanelTouchingTheViewsBottom) {
    const Rect view = RectAt({0, 0}, {1000, 698});
    const Rect map = RectAt({710, 698}, {290, 170});
    const Rect sensor = RectAt({0, 698}, {290, 150});
    const Rect detached = RectAt({0, 740}, {290, 400});
    EXPECT_EQ(CentringReferenceFor(view, {}), (CentringReference{1000, 698}));
    EXPECT_EQ(CentringReferenceFor(view, std::vector{sensor}), (CentringReference{1000, 698 + 150}));
    EXPECT_EQ(CentringReferenceFor(view, std::vector{sensor, map}), (CentringReference{1000, 698 + 170}));
    EXPECT_EQ(CentringReferenceFor(view, std::vector{detached}), (CentringReference{1000, 698}));
    // A dialog centres on half the reference.
    EXPECT_EQ(CentredDialogOrigin({1000, 868}, {400, 300}), (Point{300, 284}));
}

TEST(PasswordDialogOrigin, CentredOnTheWorkAreaNeverAboveIt) {
    EXPECT_EQ(PasswordDialogOrigin({0, 0, 1440, 860}, {400, 300}), (Point{520, 280}));
    EXPECT_EQ(PasswordDialogOrigin({0, 27, 1366, 768}, {400, 300}), (Point{483, 247}));
    // A second monitor's work area right of the first.
    EXPECT_EQ(PasswordDialogOrigin({1920, 0, 3200, 1024}, {400, 300}), (Point{2360, 362}));
    // Taller than the work area: its top row (the drag handle) stays on it.
    EXPECT_EQ(PasswordDialogOrigin({0, 27, 1024, 600}, {400, 700}).y, 27);
}

}  // namespace
}  // namespace lkv::view
