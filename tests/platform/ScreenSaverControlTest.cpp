// SPDX-License-Identifier: GPL-3.0-or-later
// The inhibit against fake desktop services on a private dbus-daemon: the
// portal first (idle flag, the window's identifier), the screen saver
// service when no portal takes it, nothing held when neither answers, and
// each released the way it was taken.

#include "platform/screensaver/ScreenSaverControl.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <gtest/gtest.h>

#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;
using Holder = ScreenSaverControl::Holder;

// Built at the first call and shared by the tests, because Qt allows one application object at a
// time. It is not deleted, so no Qt teardown runs among the static destructors.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "lkv_screensaver_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

using test::PrivateBus;

// Each test has its own bus and its own process of fake services, which prints a line for each
// call it receives. A test picks the services by flags, drives a ScreenSaverControl over the
// returned connection and compares the printed lines with the calls it expects. The bus is
// declared before the services, so the child process object is destroyed while the bus is still
// there.
class ScreenSaverControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application has to exist before Qt's D-Bus connections are used.
        App();
        ASSERT_FALSE(bus_.address().empty()) << "dbus-daemon did not start";
    }
    // Qt keeps connections by name for the whole process. Without this, connectToBus in the next
    // test would return the old connection, which leads to this test's bus.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("screensaver-test")); }

    // Starts the fake services on the private bus and connects to it. Waiting for their "ready"
    // line first keeps the control from calling before the services can answer.
    QDBusConnection StartServices(std::vector<std::string> flags) {
        std::vector<std::string> argv = {FAKE_DESKTOP_BUS, bus_.address()};
        argv.insert(argv.end(), flags.begin(), flags.end());
        // The output is captured because NextCall reads the calls from it.
        EXPECT_TRUE(services_.Start(argv, {.output = test::Stream::Capture}));
        EXPECT_EQ(services_.ReadLine(10s), "ready");
        return QDBusConnection::connectToBus(QString::fromStdString(bus_.address()),
                                             QStringLiteral("screensaver-test"));
    }
    std::string NextCall() { return services_.ReadLine(5s).value_or("(no call)"); }

    PrivateBus bus_;
    test::ChildProcess services_;
};

TEST_F(ScreenSaverControlTest, ThePortalIsAskedFirstForIdleWithTheWindow) {
    // Both services are offered, so the holder checked below shows a preference and not just the
    // one service that was there.
    auto control = std::make_unique<ScreenSaverControl>(StartServices({"--portal", "--screensaver"}));
    control->SetWindowIdentifier([] { return X11WindowIdentifier(0x2a00007); });
    ASSERT_TRUE(control->Inhibit(true));
    EXPECT_EQ(control->holder(), Holder::kPortal);
    // The window number appears as lower-case hexadecimal after "x11:", and 8 is the portal's flag
    // for idle.
    EXPECT_EQ(NextCall(), "portal.Inhibit window=x11:2a00007 flags=8 reason=Playing a recording");
    EXPECT_TRUE(control->Inhibit(true)) << "held once";
    control->Inhibit(false);
    EXPECT_EQ(control->holder(), Holder::kNone);
    // The second Inhibit asked nothing: the next call is the release.
    EXPECT_EQ(NextCall(), "portal.Close /org/freedesktop/portal/desktop/request/1_7/lkv1");
    // Held again and released by the end of its owner.
    ASSERT_TRUE(control->Inhibit(true));
    EXPECT_EQ(NextCall(), "portal.Inhibit window=x11:2a00007 flags=8 reason=Playing a recording");
    control.reset();
    EXPECT_EQ(NextCall(), "portal.Close /org/freedesktop/portal/desktop/request/1_7/lkv1");
}

// Two ways to have no portal: none is running, or one is running and refuses. In the second case
// the refused call is printed first and the screen saver service is asked after it.
TEST_F(ScreenSaverControlTest, WithoutAPortalTheScreenSaverServiceHoldsIt) {
    for (const char* portal : {"", "--portal-refuses"}) {
        std::vector<std::string> flags = {"--screensaver"};
        if (*portal) flags.emplace_back(portal);
        ScreenSaverControl control(StartServices(flags));
        ASSERT_TRUE(control.Inhibit(true)) << portal;
        EXPECT_EQ(control.holder(), Holder::kScreenSaver);
        if (*portal) {
            EXPECT_EQ(NextCall(), "portal.Inhibit window= flags=8 reason=Playing a recording");
        }
        EXPECT_EQ(NextCall(), "ScreenSaver.Inhibit LKV-20 Player / Playing a recording");
        control.Inhibit(false);
        // UnInhibit takes the cookie that Inhibit returned, so this line also shows that the
        // control kept it.
        EXPECT_EQ(NextCall(), "ScreenSaver.UnInhibit 41");
        // The next round starts new services on the same bus, so these must have ended and their
        // connection name must be free again.
        services_.Signal(SIGTERM);
        services_.Wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("screensaver-test"));
    }
}

TEST_F(ScreenSaverControlTest, NoServiceHoldsNothingSoTheCallerResetsTheIdleCount) {
    // The bus is running but offers neither service, unlike the last case below, which has no
    // connection.
    ScreenSaverControl control(StartServices({}));
    EXPECT_FALSE(control.Inhibit(true));
    EXPECT_EQ(control.holder(), Holder::kNone);
    // Releasing with nothing held also returns false.
    EXPECT_FALSE(control.Inhibit(false));
    // Without a bus at all.
    ScreenSaverControl unconnected(QDBusConnection(QStringLiteral("never-connected")));
    // A QDBusConnection made from a name that was not connected is merely disconnected; asking
    // through it must return false like a missing service.
    EXPECT_FALSE(unconnected.Inhibit(true));
}

}  // namespace
}  // namespace lkv
