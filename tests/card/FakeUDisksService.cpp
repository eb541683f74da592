// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the UDisks2 service on a private bus: a manager, one card
// block and one system block. Every method call is printed as
// "<member> auth=<0|1> <arguments>", so the test sees the order and the
// interactive authorisation flag.
//
// fake-udisks2 ADDRESS CARD_DEVICE_NUMBER [--mounted] [--automount] [--system]
//              [--fail-format] [--format-delay-ms N]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

// Answers on the bus as one virtual object for the whole subtree under kRoot and tells the
// manager, the card and the system block apart by each message's path. Property reads and Peer
// calls are answered without a trace; other calls are printed first and then handled. Unmount,
// Format and Mount change a block's record in memory, so a later property read shows what earlier
// calls did. main puts the object on the bus before it claims the service name and prints "ready"
// after both, which tells the parent process that calls can be made.
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kCard = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdz1");
const QString kSystem = QStringLiteral("/org/freedesktop/UDisks2/block_devices/vda1");

struct Block {
    quint64 deviceNumber = 0;
    bool hintSystem = false;
    QString idType = QStringLiteral("vfat");
    QByteArrayList mountPoints;
};

class Service : public QDBusVirtualObject {
  public:
    Service(quint64 cardNumber, const QStringList& flags, int formatDelayMs)
        : failFormat_(flags.contains(QStringLiteral("--fail-format"))),
          automount_(flags.contains(QStringLiteral("--automount"))),
          formatDelayMs_(formatDelayMs) {
        card_.deviceNumber = cardNumber;
        card_.hintSystem = flags.contains(QStringLiteral("--system"));
        card_.idType = QString();  // an unreadable card
        // The explicit length keeps the closing NUL that UDisks2 sends with a mount point:
        // "/media/card" is 11 characters, and 12 takes in the byte that a plain C string
        // conversion would drop.
        if (flags.contains(QStringLiteral("--mounted"))) card_.mountPoints = {QByteArray("/media/card\0", 12)};
        system_.deviceNumber = 253u << 8 | 1u;
        system_.hintSystem = true;
        system_.mountPoints = {QByteArray("/\0", 2)};
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        Block* block = m.path() == kCard ? &card_ : m.path() == kSystem ? &system_ : nullptr;
        const QString member = m.member();
        if (m.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
            if (!block) return Error(m, bus);
            const QString name = m.arguments().value(1).toString();
            const QString iface = m.arguments().value(0).toString();
            QVariant value;
            if (name == QLatin1String("DeviceNumber")) value = QVariant::fromValue(block->deviceNumber);
            if (name == QLatin1String("HintSystem")) value = block->hintSystem;
            if (name == QLatin1String("IdType")) value = block->idType;
            if (name == QLatin1String("MountPoints")) {
                // A block with neither a type nor a mount point has no Filesystem interface, so
                // the read fails. With --mounted the untyped card still answers, until Unmount
                // empties its list.
                if (iface != QLatin1String("org.freedesktop.UDisks2.Filesystem") ||
                    (block->idType.isEmpty() && block->mountPoints.isEmpty()))
                    return Error(m, bus);
                value = QVariant::fromValue(block->mountPoints);
            }
            // A name matched by none of the lines above leaves the variant invalid. An empty
            // IdType is still a valid string and is sent as such.
            if (!value.isValid()) return Error(m, bus);
            bus.send(m.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (m.interface() == QLatin1String("org.freedesktop.DBus.Peer")) {
            bus.send(m.createReply());
            return true;
        }
        Log(m);
        if (member == QLatin1String("GetBlockDevices")) {
            // The system block comes first, so a client that took the first path instead of
            // comparing device numbers would get the wrong one.
            const QList<QDBusObjectPath> paths = {QDBusObjectPath(kSystem), QDBusObjectPath(kCard)};
            bus.send(m.createReply(QVariant::fromValue(paths)));
        } else if (!block) {
            return Error(m, bus);
        } else if (member == QLatin1String("Unmount")) {
            block->mountPoints.clear();
            bus.send(m.createReply());
        } else if (member == QLatin1String("Format")) {
            const QDBusMessage reply = failFormat_
                                           ? m.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"),
                                                                QStringLiteral("mkfs failed"))
                                           : m.createReply();
            // The record changes at once and just the reply waits: a client that gives up early
            // has still had its card formatted. With --fail-format the type stays as it was.
            if (!failFormat_) {
                block->idType = m.arguments().value(0).toString();
                if (automount_) block->mountPoints = {QByteArray("/media/auto\0", 12)};
            }
            // The reply outlives this call, so the timer's lambda takes its own copies of the
            // connection and the message.
            QDBusConnection sender = bus;
            QTimer::singleShot(formatDelayMs_, [sender, reply]() mutable { sender.send(reply); });
        } else if (member == QLatin1String("Mount")) {
            block->mountPoints = {QByteArray("/media/card\0", 12)};
            bus.send(m.createReply(QStringLiteral("/media/card")));
        } else {
            return Error(m, bus);
        }
        return true;
    }

  private:
    // Returns true because an error reply is an answer too; false would tell Qt that the message
    // was not handled.
    static bool Error(const QDBusMessage& m, const QDBusConnection& bus) {
        bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), m.member()));
        return true;
    }
    void Log(const QDBusMessage& m) {
        QString args;
        if (m.member() == QLatin1String("Format")) {
            args = m.arguments().value(0).toString();
            // The options arrive still marshalled and have to be streamed into a map. The map is
            // sorted by key, so the printed order does not depend on the sender: type vfat with an
            // empty label gives "vfat label=".
            const QDBusArgument options = m.arguments().value(1).value<QDBusArgument>();
            QVariantMap map;
            options >> map;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                args += QStringLiteral(" %1=%2").arg(it.key(), it.value().toString());
        }
        std::printf("%s auth=%d %s\n", qPrintable(m.member()), m.isInteractiveAuthorizationAllowed() ? 1 : 0,
                    qPrintable(args));
        // stdout into a pipe is buffered in blocks; without the flush the reader would wait for
        // lines already printed.
        std::fflush(stdout);
    }

    Block card_, system_;
    bool failFormat_, automount_;
    int formatDelayMs_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    qDBusRegisterMetaType<QByteArrayList>();
    int delay = 0;
    const int at = int(args.indexOf(QStringLiteral("--format-delay-ms")));
    if (at > 0 && at + 1 < args.size()) delay = args.at(at + 1).toInt();
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("fake"));
    Service service(args.at(2).toULongLong(), args, delay);
    if (!bus.registerVirtualObject(kRoot, &service, QDBusConnection::SubPath)) return 3;
    if (!bus.registerService(QStringLiteral("org.freedesktop.UDisks2"))) return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
