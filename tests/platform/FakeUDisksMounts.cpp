// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for UDisks2 on a private bus that mounts on request: a test
// calls org.lkv.FakeMounts.Mount(mount point, object name, uuid) or
// Unmount(object name) on /org/lkv/FakeMounts, and the fake sends the
// PropertiesChanged signal UDisks2 sends when a filesystem's mount points
// change. It answers Properties.Get of a block's IdUUID. Prints "ready" once
// it holds its name.
//
// fake-udisks-mounts ADDRESS

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <cstdio>
#include <map>

namespace {

// A test drives this process with Mount and Unmount calls, and the code under test hears the
// PropertiesChanged signals that follow. Service keeps a map from object name to UUID: Mount fills
// it, and Properties.Get reads it when someone asks for the identity of the block device in a
// signal. The object tree is registered before the service name is claimed, and "ready" comes
// after both.
const QString kBlocks = QStringLiteral("/org/freedesktop/UDisks2/block_devices/");

class Service : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        const QString member = m.member();
        const QList<QVariant> args = m.arguments();
        if (m.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
            // Cuts the fixed prefix off the path, so .../block_devices/sdz1 gives "sdz1", the key
            // Mount stored.
            const QString object = m.path().mid(kBlocks.size());
            const auto it = uuids_.find(object);
            // Get carries the interface name first and the property name second. An object mounted
            // with an empty UUID is still in the map and gets an empty answer, not this error.
            if (it == uuids_.end() || args.value(1).toString() != QLatin1String("IdUUID")) {
                bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), "no"));
                return true;
            }
            // Properties.Get returns a variant, so the string has to be wrapped in one.
            bus.send(m.createReply(QVariant::fromValue(QDBusVariant(it->second))));
            return true;
        }
        if (m.path() == QLatin1String("/org/lkv/FakeMounts") && member == QLatin1String("Mount")) {
            // Stored before the signal goes out, so a listener that asks for IdUUID as soon as it
            // hears of the mount finds it.
            uuids_[args.value(1).toString()] = args.value(2).toString();
            // UDisks2 sends mount points as zero-terminated byte strings, hence the added zero
            // byte. The signal goes out before the reply to the caller.
            Send(bus, args.value(1).toString(), {args.value(0).toString().toUtf8() + '\0'});
            bus.send(m.createReply());
            return true;
        }
        if (m.path() == QLatin1String("/org/lkv/FakeMounts") && member == QLatin1String("Unmount")) {
            // An empty list means the filesystem is mounted nowhere. The UUID stays in the map, so
            // Get still answers after an unmount.
            Send(bus, args.value(0).toString(), {});
            bus.send(m.createReply());
            return true;
        }
        bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
        return true;
    }

  private:
    // The signal comes from the block device's own path and has the three standard parts: the
    // interface, the changed properties and the names of invalidated ones, here none.
    static void Send(const QDBusConnection& bus, const QString& object, const QByteArrayList& points) {
        QDBusMessage signal = QDBusMessage::createSignal(kBlocks + object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        QVariantMap changed;
        changed.insert(QStringLiteral("MountPoints"), QVariant::fromValue(points));
        signal << QStringLiteral("org.freedesktop.UDisks2.Filesystem") << changed << QStringList();
        bus.send(signal);
    }

    std::map<QString, QString> uuids_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    // Lets Qt send a list of byte arrays inside a variant, as Send does with the mount points.
    qDBusRegisterMetaType<QByteArrayList>();
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("fake"));
    Service service;
    // "/org" is the common root of /org/lkv/FakeMounts and the block device paths, so one
    // registration serves both.
    if (!bus.registerVirtualObject(QStringLiteral("/org"), &service, QDBusConnection::SubPath)) return 3;
    if (!bus.interface()->registerService(QStringLiteral("org.freedesktop.UDisks2")).isValid()) return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
