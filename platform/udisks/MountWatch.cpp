// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/udisks/MountWatch.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "platform/messages/DebugChannel.h"

namespace lkv {
namespace {

// Listens on D-Bus for UDisks2 filesystems being mounted and reports them through onMounted. Two
// signals feed it: changed properties of a known object, and new objects that may arrive already
// mounted. Both handlers extract the mount points and pass them to Follow, which remembers the
// mounted object paths so that a mount is reported once until its mount points are gone.
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
constexpr int kQueryTimeoutMs = 1000;

using InterfaceMap = QMap<QString, QVariantMap>;

}  // namespace

// UDisks2 sends mount points as an array of byte arrays, which may arrive inside a variant, still
// marshalled as a QDBusArgument, or already converted. A value of another type gives an empty
// list.
QByteArrayList MountPointsOf(const QVariant& value) {
    QByteArrayList points;
    QVariant v = value;
    if (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        v.value<QDBusArgument>() >> points;
    } else if (v.canConvert<QByteArrayList>()) {
        points = v.value<QByteArrayList>();
    }
    for (QByteArray& p : points) {
        // UDisks2 ends each path with a zero byte, so "/media/a\0" becomes "/media/a"; left in
        // place, the zero would become part of the path.
        if (p.endsWith('\0')) p.chop(1);
    }
    points.removeAll(QByteArray());
    return points;
}

MountWatch::MountWatch(QDBusConnection bus) : bus_(std::move(bus)) {
    qDBusRegisterMetaType<InterfaceMap>();
    if (!bus_.isConnected()) return;
    // The empty path matches signals from any object, since each block device has its own.
    // watching_ reflects this subscription only.
    watching_ = bus_.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                             SLOT(OnPropertiesChanged(QDBusMessage)));
    bus_.connect(kService, QStringLiteral("/org/freedesktop/UDisks2"), kObjectManager,
                 QStringLiteral("InterfacesAdded"), this, SLOT(OnInterfacesAdded(QDBusMessage)));
}

void MountWatch::OnPropertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2 || args[0].toString() != kFilesystem) return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(args[1]);
    const auto points = changed.constFind(QStringLiteral("MountPoints"));
    // A change that does not mention MountPoints says nothing about mounting; passing it on as an
    // empty list would look like an unmount.
    if (points == changed.constEnd()) return;
    Follow(message.path(), MountPointsOf(*points));
}

void MountWatch::OnInterfacesAdded(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2) return;
    const QString path = args[0].value<QDBusObjectPath>().path();
    const InterfaceMap interfaces = qdbus_cast<InterfaceMap>(args[1]);
    // Objects without the filesystem interface, such as drives, are skipped.
    const auto filesystem = interfaces.constFind(kFilesystem);
    if (filesystem == interfaces.constEnd()) return;
    const auto points = filesystem->constFind(QStringLiteral("MountPoints"));
    if (points != filesystem->constEnd()) Follow(path, MountPointsOf(*points));
}

void MountWatch::Follow(const QString& path, const QByteArrayList& mountPoints) {
    if (mountPoints.isEmpty()) {
        // Forgetting the path lets the next mount of the same object be reported again.
        mounted_.remove(path);
        return;
    }
    // A further mount point added to a mounted filesystem is not a new mount.
    if (mounted_.contains(path)) return;
    mounted_.insert(path);
    const QString mountPoint = QString::fromUtf8(mountPoints.front());
    DebugLine("udisks: " + path.toStdString() + " mounted at " + mountPoint.toStdString());
    // The path is recorded before this point, so a repeated signal is not reported twice. The
    // identity is queried only when a callback is set.
    if (onMounted) onMounted(IdentityOf(path), mountPoint);
}

QString MountWatch::IdentityOf(const QString& path) const {
    QDBusMessage get = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
    get << kBlock << QStringLiteral("IdUUID");
    // Blocks the calling thread for up to kQueryTimeoutMs, one second, waiting for the answer.
    const QDBusMessage reply = bus_.call(get, QDBus::Block, kQueryTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const QString uuid = reply.arguments().at(0).value<QDBusVariant>().variant().toString();
        if (!uuid.isEmpty()) return QStringLiteral("uuid:") + uuid;
    }
    // An error, a timeout or an empty UUID falls back to the object path. The prefixes keep the
    // two kinds of identity from being mistaken for each other.
    return QStringLiteral("path:") + path;
}

}  // namespace lkv
