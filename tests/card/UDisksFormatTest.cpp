// SPDX-License-Identifier: GPL-3.0-or-later
// The UDisks2 path against a fake service on a private dbus-daemon: the
// block found by device number, the order unmount, format, mount, the
// interactive authorisation flag on every call that may ask, the call
// timeout, and the refusal of a block the service marks as a system device.

#include "tests/card/FakeSystem.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"
#include "tools/card/FormatRun.h"
#include "tools/card/UDisksFormatBackend.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <gtest/gtest.h>

namespace lkv {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Runs RunFormat with the UDisks2 backend while a child process plays the service on a bus of the
// test's own. SetUp builds one fake card, and StartService hands its device number to the child,
// waits for "ready" and opens the connection the backend uses. Two records are then compared: the
// lines the child prints and the positions the run reports. App makes the one QCoreApplication
// that the tests share and does not delete it; argc and argv are static because Qt keeps referring
// to them.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "card_udisks_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

using test::PrivateBus;

class UDisksFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        if (!test::FakeSystem::CanMakeNodes()) GTEST_SKIP() << "device nodes need root";
        ASSERT_FALSE(bus_.address().empty()) << "dbus-daemon did not start";
        sys.AddDisk({"sdz", 8, 240, 15'523'840, true, 3, {{"sdz1", 241, 15'500'000}}});
        volume = ListRemovableVolumes(sys.roots()).at(0);
    }
    // Qt keeps connections by name for the whole process. Left open, this one would be handed to
    // the next test, still tied to a bus that is gone.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("card-test")); }

    // The service for this test, then a connection of ours to the bus.
    QDBusConnection StartService(std::vector<std::string> flags) {
        std::vector<std::string> argv = {FAKE_UDISKS, bus_.address(), std::to_string(volume.device)};
        argv.insert(argv.end(), flags.begin(), flags.end());
        EXPECT_TRUE(service_.Start(argv, {.output = test::Stream::Capture}));
        // Reading "ready" here also takes it off the pipe, so Calls starts with the first method
        // call.
        EXPECT_EQ(service_.ReadLine(10s), "ready");
        return QDBusConnection::connectToBus(QString::fromStdString(bus_.address()), QStringLiteral("card-test"));
    }
    // The calls the service saw, up to the last one the run made.
    Lines Calls(std::size_t expected) {
        Lines lines;
        // Stops at the expected count, or after 5 seconds without a line, so a missing call gives
        // a shorter list instead of a hang. It cannot see surplus calls; tests that rule those out
        // try one more ReadLine.
        while (lines.size() < expected) {
            std::optional<std::string> line = service_.ReadLine(5s);
            if (!line) break;
            lines.push_back(*line);
        }
        return lines;
    }
    bool Run(FormatBackend& backend) {
        return RunFormat(
            {volume, sys.roots(), {}}, &backend, [&](int p) { positions.push_back(p); }, cancel);
    }

    PrivateBus bus_;
    test::ChildProcess service_;
    test::FakeSystem sys;
    CardVolume volume;
    std::vector<int> positions;
    std::atomic<bool> cancel{false};
};

TEST_F(UDisksFormatTest, UnmountsFormatsAndMountsWithInteractiveAuthorisation) {
    QDBusConnection bus = StartService({"--mounted"});
    ASSERT_TRUE(UDisksFormatBackend::Answers(bus));
    UDisksFormatBackend backend(bus);
    ASSERT_TRUE(Run(backend));
    EXPECT_EQ(Calls(4),
              (Lines{"GetBlockDevices auth=1 ", "Unmount auth=1 ", "Format auth=1 vfat label=", "Mount auth=1 "}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 200}));
}

TEST_F(UDisksFormatTest, AnUnmountedCardIsNotUnmountedAndAnAutomountedOneNotMountedAgain) {
    // Without --mounted the card has no type and no mount point, so a read of MountPoints gets an
    // error and no Unmount is sent. After Format the fake reports /media/auto, and no Mount
    // follows.
    QDBusConnection bus = StartService({"--automount"});
    UDisksFormatBackend backend(bus);
    ASSERT_TRUE(Run(backend));
    EXPECT_EQ(Calls(2), (Lines{"GetBlockDevices auth=1 ", "Format auth=1 vfat label="}));
    EXPECT_FALSE(service_.ReadLine(300ms)) << "a call after Format";
}

TEST_F(UDisksFormatTest, ASystemDeviceIsRefusedBeforeAnyChange) {
    QDBusConnection bus = StartService({"--mounted", "--system"});
    UDisksFormatBackend backend(bus);
    EXPECT_FALSE(Run(backend));
    // Property reads such as HintSystem leave no line, because the fake does not print them; the
    // refusal shows in the positions, which end at 2.
    EXPECT_EQ(Calls(1), (Lines{"GetBlockDevices auth=1 "}));
    EXPECT_FALSE(service_.ReadLine(300ms)) << "a call after the lookup";
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
}

TEST_F(UDisksFormatTest, AFailedFormatIsAFailureAndTheCardIsMountedAgain) {
    QDBusConnection bus = StartService({"--mounted", "--fail-format"});
    UDisksFormatBackend backend(bus);
    EXPECT_FALSE(Run(backend));
    EXPECT_EQ(Calls(4),
              (Lines{"GetBlockDevices auth=1 ", "Unmount auth=1 ", "Format auth=1 vfat label=", "Mount auth=1 "}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(UDisksFormatTest, TheCallTimeoutDecidesHowLongAFormatMayTake) {
    // Minutes by default: a password prompt or a large card outlasts D-Bus's 25 s.
    EXPECT_GE(UDisksFormatBackend::Options{}.callTimeoutMs, 2 * 60 * 1000);
    QDBusConnection bus = StartService({"--format-delay-ms", "1500"});
    {
        // The fake holds its reply for 1500 ms: a limit of 300 runs out in the format stage, while
        // the 10,000 of the second run does not.
        UDisksFormatBackend hasty(bus, {.callTimeoutMs = 300});
        EXPECT_FALSE(Run(hasty));
        EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
    }
    positions.clear();
    UDisksFormatBackend patient(bus, {.callTimeoutMs = 10'000});
    EXPECT_TRUE(Run(patient));
    EXPECT_EQ(positions.back(), 200);
}

TEST_F(UDisksFormatTest, NoServiceOnTheBusDoesNotAnswer) {
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromStdString(bus_.address()), QStringLiteral("card-test"));
    // Shows that the bus itself works, so the false below comes from the missing service name.
    ASSERT_TRUE(bus.isConnected());
    EXPECT_FALSE(UDisksFormatBackend::Answers(bus, 2000));
}

}  // namespace
}  // namespace lkv
