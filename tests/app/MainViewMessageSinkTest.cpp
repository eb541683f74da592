// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's messages reach the widget set as the main view handle, on the
// GUI thread, whichever thread posts them; nothing happens while it is unset.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "tests/support/PumpUntil.h"
#include "platform/messages/MainViewHandle.h"
#include "app/view/playback/MainViewMessageSink.h"
#include "tests/support/MessageProbe.h"
#include "player/MessageSink.h"

namespace lkv {
namespace {

using test::PumpUntil;

using MainView = test::MessageProbe;

class MainViewMessageSinkTest : public ::testing::Test {
  protected:
    void SetUp() override { SetMessageSink(std::make_shared<MainViewMessageSink>()); }
    void TearDown() override {
        SetMessageSink(nullptr);
        SetMainViewHandle(nullptr);
    }
};

TEST_F(MainViewMessageSinkTest, EngineMessageFromAnotherThreadArrivesAtTheMainView) {
    MainView view;
    SetMainViewHandle(&view);
    std::thread engine([] { NotifyMainView(msg::WM_VIEW_READ_ERROR, 1, 43); });
    engine.join();
    ASSERT_TRUE(PumpUntil([&] { return !view.received.empty(); }));
    ASSERT_EQ(view.received.size(), 1u);
    EXPECT_EQ(view.received[0].message.number, msg::WM_VIEW_READ_ERROR);
    EXPECT_EQ(view.received[0].message.wParam, 1u);
    EXPECT_EQ(view.received[0].message.lParam, 43);
    EXPECT_EQ(view.received[0].thread, QThread::currentThreadId());
}

TEST_F(MainViewMessageSinkTest, NothingHappensWhileTheHandleIsUnset) {
    MainView view;
    std::thread engine([] { NotifyMainView(msg::WM_VIEW_RESET_RENDERERS, 0, 0); });
    engine.join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.received.empty());

    // A view that went away counts as unset too.
    auto gone = std::make_unique<MainView>();
    SetMainViewHandle(gone.get());
    gone.reset();
    std::thread late([] { NotifyMainView(msg::WM_VIEW_RESET_RENDERERS, 0, 0); });
    late.join();
    QCoreApplication::processEvents();

    SetMainViewHandle(&view);
    NotifyMainView(msg::WM_VIEW_RESET_RENDERERS, 0, 7);
    ASSERT_TRUE(PumpUntil([&] { return !view.received.empty(); }));
    ASSERT_EQ(view.received.size(), 1u);  // only the one posted while it was set
    EXPECT_EQ(view.received[0].message.lParam, 7);
}

}  // namespace
}  // namespace lkv
