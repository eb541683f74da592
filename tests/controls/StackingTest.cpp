// SPDX-License-Identifier: GPL-3.0-or-later
// Which way a window is put above its owner, for each window system the
// program may meet; and what the helper does without one.

#include <QWidget>

#include <gtest/gtest.h>

#include "platform/stacking/WindowStacking.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

TEST(StackMethodTest, FollowsTheWindowSystem) {
    struct Case {
        const char* what;
        StackingFacts facts;
        StackMethod expected;
    } cases[] = {
        {"one window", {true, true, false, false}, StackMethod::None},
        {"one window under a window manager", {true, true, true, true}, StackMethod::None},
        {"X11, no window manager", {false, true, false, false}, StackMethod::Configure},
        {"window manager with _NET_RESTACK_WINDOW", {false, true, true, true}, StackMethod::Restack},
        {"window manager without it", {false, true, true, false}, StackMethod::Raise},
        {"not X11", {false, false, false, false}, StackMethod::Raise},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseStackMethod(c.facts), c.expected) << c.what;
}

class StackingTest : public test::WithApp, public ::testing::Test {};

TEST_F(StackingTest, NothingToStackWithoutTwoWindows) {
    QWidget owner;
    QWidget child(&owner);
    EXPECT_FALSE(StackAbove(nullptr, &owner));
    EXPECT_FALSE(StackAbove(&owner, nullptr));
    EXPECT_FALSE(StackAbove(&child, &owner));  // one top-level window
    QWidget panel;
    panel.show();
    owner.show();
    EXPECT_TRUE(StackAbove(&panel, &owner));
}

}  // namespace
}  // namespace lkv
