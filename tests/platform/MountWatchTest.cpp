// SPDX-License-Identifier: GPL-3.0-or-later
// Mounts told by UDisks2's signals, from a fake service on a private bus:
// a filesystem gaining a mount point is reported once with its identity,
// again only after it was unmounted, and one without a UUID by its path.

#include "platform/udisks/MountWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <gtest/gtest.h>

#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"
#include "tests/support/PumpUntil.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;

// MountWatch runs here against a real message bus with a fake UDisks2 process on it. The fixture
// starts the bus, then the fake, then connects and creates the watch; tests ask the fake to mount
// or unmount through Call and wait with PumpUntil for onMounted to add to reports_. The last test
// needs no bus and checks only how mount points are unpacked. The application object is made on
// first use and kept for the whole run, and its argc and argv are static because Qt refers to them
// for as long as it lives.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "lkv_mount_watch_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

struct Report {
    QString identity, mountPoint;
};

class MountWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_FALSE(bus_.address().empty()) << "dbus-daemon did not start";
        ASSERT_TRUE(fake_.Start({FAKE_UDISKS_MOUNTS, bus_.address()}, {.output = test::Stream::Capture}));
        // Waits until the fake holds its name; before that, the watch or a Call could find no
        // UDisks2 on the bus.
        ASSERT_EQ(fake_.ReadLine(10s), "ready");
        connection_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(bus_.address()), QStringLiteral("watch-test")));
        watch_ = std::make_unique<MountWatch>(*connection_);
        // The callback writes into this fixture, so the watch must be gone before the fixture is;
        // TearDown sees to that.
        watch_->onMounted = [this](const QString& identity, const QString& mountPoint) {
            reports_.push_back({identity, mountPoint});
        };
    }
    // The watch goes before the connection it was given. Qt also keeps the connection under its
    // name, and without the disconnect the next test would get this old one back instead of a link
    // to its own bus.
    void TearDown() override {
        watch_.reset();
        connection_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("watch-test"));
    }
    void Call(const QString& member, const QList<QVariant>& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UDisks2"),
                                                           QStringLiteral("/org/lkv/FakeMounts"),
                                                           QStringLiteral("org.lkv.FakeMounts"), member);
        call.setArguments(args);
        // Blocks for at most 5000 ms until the fake replies. An error fails the test but returns
        // only from this helper, so the caller runs on.
        ASSERT_EQ(connection_->call(call, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage) << member.toStdString();
    }
    // Declared first and so destroyed last, after the fake that is connected to it.
    test::PrivateBus bus_;
    test::ChildProcess fake_;
    std::unique_ptr<QDBusConnection> connection_;
    std::unique_ptr<MountWatch> watch_;
    std::vector<Report> reports_;
};

TEST_F(MountWatchTest, AMountIsToldOnceUntilItIsUnmounted) {
    ASSERT_TRUE(watch_->watching());
    Call(QStringLiteral("Mount"), {QStringLiteral("/media/u/CARD"), QStringLiteral("sdz1"), QStringLiteral("AB12-34CD")});
    ASSERT_TRUE(test::PumpUntil([&] { return !reports_.empty(); }, 10000));
    EXPECT_EQ(reports_[0].identity, QStringLiteral("uuid:AB12-34CD"));
    EXPECT_EQ(reports_[0].mountPoint, QStringLiteral("/media/u/CARD"));
    // The same mount told again (another property changed with it) is no
    // news: the next report is another card's, signals keep their order.
    Call(QStringLiteral("Mount"), {QStringLiteral("/media/u/CARD"), QStringLiteral("sdz1"), QStringLiteral("AB12-34CD")});
    Call(QStringLiteral("Mount"), {QStringLiteral("/media/u/OTHER"), QStringLiteral("sdx1"), QStringLiteral("99")});
    // Had the repeated mount been reported, it would be the second entry and the check below would
    // find CARD instead of OTHER. This proves the silence without waiting for a timeout.
    ASSERT_TRUE(test::PumpUntil([&] { return reports_.size() >= 2; }, 10000));
    EXPECT_EQ(reports_[1].mountPoint, QStringLiteral("/media/u/OTHER"));
    // Unmounted and mounted again: told again.
    Call(QStringLiteral("Unmount"), {QStringLiteral("sdz1")});
    Call(QStringLiteral("Mount"), {QStringLiteral("/media/u/CARD1"), QStringLiteral("sdz1"), QStringLiteral("AB12-34CD")});
    // The three reports are CARD, OTHER and CARD1. The last has the same identity as the first, so
    // it is the unmount that makes it news again.
    ASSERT_TRUE(test::PumpUntil([&] { return reports_.size() == 3; }, 10000));
    EXPECT_EQ(reports_[2].mountPoint, QStringLiteral("/media/u/CARD1"));
    EXPECT_EQ(reports_[2].identity, QStringLiteral("uuid:AB12-34CD"));
}

// The fake answers the query for IdUUID with an empty string here, and the identity falls back to
// "path:" and the block device's object path.
TEST_F(MountWatchTest, AFilesystemWithoutUuidIsKnownByItsPath) {
    Call(QStringLiteral("Mount"), {QStringLiteral("/media/u/NONAME"), QStringLiteral("sdy1"), QString()});
    ASSERT_TRUE(test::PumpUntil([&] { return !reports_.empty(); }, 10000));
    EXPECT_EQ(reports_[0].identity, QStringLiteral("path:/org/freedesktop/UDisks2/block_devices/sdy1"));
}

TEST(MountPoints, ZeroTerminatedBytesAsUDisksSendsThem) {
    App();
    // The explicit lengths keep the zero bytes, which a plain C string would lose: "/media/a" has
    // 8 characters and the ninth is the terminator. The second entry has no terminator and is
    // taken as it is; the third is nothing but a terminator and is dropped, so three entries give
    // two paths.
    const QByteArrayList sent{QByteArray("/media/a\0", 9), QByteArray("/mnt/b"), QByteArray("\0", 1)};
    EXPECT_EQ(MountPointsOf(QVariant::fromValue(sent)), (QByteArrayList{"/media/a", "/mnt/b"}));
    // A missing value or one of another type gives an empty list, the same as no mount points.
    EXPECT_TRUE(MountPointsOf(QVariant()).isEmpty());
    EXPECT_TRUE(MountPointsOf(QVariant(42)).isEmpty());
}

}  // namespace
}  // namespace lkv
