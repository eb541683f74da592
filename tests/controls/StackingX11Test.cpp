// SPDX-License-Identifier: GPL-3.0-or-later
// Stacking on a private X server without a window manager: the order of the
// root's children, as the server keeps it.

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "panels/docking/CSlideSon.h"
#include "platform/stacking/WindowStacking.h"
#include "tests/support/XvfbServer.h"

namespace lkv {
namespace {

// The given windows, bottom to top, as the server stacks them.
std::vector<QWidget*> StackOrder(const std::vector<QWidget*>& windows) {
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    std::vector<QWidget*> order;
    if (!tree) return order;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        for (QWidget* w : windows)
            if (static_cast<xcb_window_t>(w->winId()) == children[i]) order.push_back(w);
    return order;
}

void ShowAndWait(QWidget& w, int x) {
    w.setGeometry(x, 40, 200, 150);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 10000));
}

TEST(StackingX11Test, PanelsGoDirectlyAboveTheirOwner) {
    test::XvfbServer server;
    ASSERT_TRUE(server.Start({.width = 1024, .height = 768}));
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "lkv_stacking_x11_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    // Mapped in this order: panel at the bottom, other on top.
    QWidget panel, owner, other;
    ShowAndWait(panel, 0);
    ShowAndWait(owner, 250);
    ShowAndWait(other, 500);
    const std::vector<QWidget*> all = {&panel, &owner, &other};
    ASSERT_EQ(StackOrder(all), (std::vector<QWidget*>{&panel, &owner, &other}));

    // Neither to the top (raise) nor to the bottom (lower): just above owner.
    EXPECT_TRUE(StackAbove(&panel, &owner));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return StackOrder(all) == std::vector<QWidget*>{&owner, &panel, &other};
        },
        5000));

    // A docked panel placed under its frame: the frame comes up, the panel
    // right above it, another window below both.
    QWidget frame;
    auto* view = new QWidget(&frame);
    ShowAndWait(frame, 100);
    CSlideSon slide;
    ASSERT_TRUE(slide.Create(view));
    slide.dockMode = CSlideSon::kDockBelow;
    slide.Place(Rect{0, 0, 200, 60});
    ASSERT_TRUE(QTest::qWaitFor([&] { return slide.windowHandle() && slide.windowHandle()->isExposed(); }, 10000));
    other.raise();
    slide.Place(Rect{0, 0, 200, 60});
    const std::vector<QWidget*> docked = {&frame, &slide, &other};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return StackOrder(docked) == std::vector<QWidget*>{&other, &frame, &slide};
        },
        5000));
}

}  // namespace
}  // namespace lkv
