// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/UDisksFormatBackend.h"

#include "platform/messages/DebugChannel.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace lkv {
namespace {

// Carries out the unmounting, formatting, checking and mounting of a card as blocking D-Bus calls
// to UDisks2. Each of the four operations first asks BlockObject for the service's object path of
// the volume and returns false when there is none. The path is remembered with its device number,
// so the later steps of a run skip the search. Actions go through Call and are judged by Failed,
// which logs the error; Property turns an unreadable value into nullopt. No operation calls
// another, so their order is up to the caller.
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString kManager = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// For the device list and property reads. Unmount, Format and Mount wait options_.callTimeoutMs
// instead, 600,000 ms by default.
constexpr int kQueryTimeoutMs = 30 * 1000;

// True for whatever is not a method return. A timeout also reaches here as an error message, so
// callers need no separate check for it.
bool Failed(const QDBusMessage& reply, const QString& what) {
    if (reply.type() == QDBusMessage::ReplyMessage) return false;
    DebugLine(QStringLiteral("UDisks2 %1: %2 %3").arg(what, reply.errorName(), reply.errorMessage()).toStdString());
    return true;
}

}  // namespace

UDisksFormatBackend::UDisksFormatBackend(QDBusConnection bus) : UDisksFormatBackend(std::move(bus), Options{}) {}

UDisksFormatBackend::UDisksFormatBackend(QDBusConnection bus, Options options)
    : bus_(std::move(bus)), options_(options) {}

bool UDisksFormatBackend::Answers(const QDBusConnection& bus, int timeoutMs) {
    if (!bus.isConnected()) return false;
    QDBusMessage ping =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/UDisks2"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // An error reply, such as an unknown service or a timeout, counts as no answer.
    return bus.call(ping, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

QDBusMessage UDisksFormatBackend::Call(const QString& path, const QString& interface, const QString& method,
                                       const QVariantList& arguments, int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(arguments);
    // Without this flag the service may not open an authorisation dialog and would refuse an
    // action that needs one.
    call.setInteractiveAuthorizationAllowed(true);
    return bus_.call(call, QDBus::Block, timeoutMs);
}

std::optional<QVariant> UDisksFormatBackend::Property(const QString& path, const QString& interface,
                                                      const QString& name) {
    const QDBusMessage reply = Call(path, kProperties, QStringLiteral("Get"), {interface, name}, kQueryTimeoutMs);
    // Not logged: asking a block without the file system interface for its mount points is an
    // ordinary case and ends here.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // Get returns its value inside a D-Bus variant, so the wrapper has to come off before callers
    // can convert it.
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

QByteArrayList UDisksFormatBackend::MountPoints(const QString& path) {
    QByteArrayList points;
    const std::optional<QVariant> value = Property(path, kFilesystem, QStringLiteral("MountPoints"));
    // An array of byte arrays arrives undecoded as a QDBusArgument; a value of another kind gives
    // the empty list.
    if (!value || !value->canConvert<QDBusArgument>()) return points;
    value->value<QDBusArgument>() >> points;
    return points;
}

std::optional<QString> UDisksFormatBackend::BlockObject(const CardVolume& volume) {
    // The remembered path holds for one device number only; another volume starts a new search.
    if (block_ && blockDevice_ == volume.device) return block_;
    const QDBusMessage reply =
        Call(kManagerPath, kManager, QStringLiteral("GetBlockDevices"), {QVariantMap()}, kQueryTimeoutMs);
    if (Failed(reply, QStringLiteral("GetBlockDevices")) || reply.arguments().isEmpty()) return std::nullopt;
    QList<QDBusObjectPath> paths;
    reply.arguments().at(0).value<QDBusArgument>() >> paths;
    for (const QDBusObjectPath& p : paths) {
        const std::optional<QVariant> number = Property(p.path(), kBlock, QStringLiteral("DeviceNumber"));
        // Both sides use the system's device number: major 8, minor 17 gives 8 * 256 + 17 = 2065
        // on Linux. A block whose number cannot be read is passed over and the search goes on.
        if (!number || number->toULongLong() != std::uint64_t(volume.device)) continue;
        const std::optional<QVariant> system = Property(p.path(), kBlock, QStringLiteral("HintSystem"));
        // A hint that cannot be read counts as a system device, so doubt leads to refusal.
        if (!system || system->toBool()) {
            DebugLine("UDisks2 counts " + volume.name + " as a system device");
            return std::nullopt;
        }
        // Stored only after both checks have passed, so a refused device is never served from
        // memory.
        block_ = p.path();
        blockDevice_ = volume.device;
        return block_;
    }
    DebugLine("UDisks2 knows no block device " + volume.name);
    return std::nullopt;
}

bool UDisksFormatBackend::Unmount(const CardVolume& volume) {
    const std::optional<QString> block = BlockObject(volume);
    if (!block) return false;
    // With nothing mounted the goal is already reached, and no call is made.
    if (MountPoints(*block).isEmpty()) return true;
    const QDBusMessage reply =
        Call(*block, kFilesystem, QStringLiteral("Unmount"), {QVariantMap()}, options_.callTimeoutMs);
    return !Failed(reply, QStringLiteral("Unmount"));
}

// Mount points are not looked at here, so unmounting first is left to the caller. The type string
// comes from the same function Verify compares with, so the name sent and the name checked agree.
bool UDisksFormatBackend::Format(const CardVolume& volume, CardFileSystem kind) {
    const std::optional<QString> block = BlockObject(volume);
    if (!block) return false;
    const QVariantMap options{{QStringLiteral("label"), QString()}};
    const QDBusMessage reply = Call(*block, kBlock, QStringLiteral("Format"),
                                    {QString::fromLatin1(FileSystemTypeName(kind)), options}, options_.callTimeoutMs);
    return !Failed(reply, QStringLiteral("Format"));
}

bool UDisksFormatBackend::Verify(const CardVolume& volume, CardFileSystem kind) {
    // The service probes the new file system before Format returns; its
    // type is what it read from the boot sector.
    const std::optional<QString> block = BlockObject(volume);
    if (!block) return false;
    const std::optional<QVariant> type = Property(*block, kBlock, QStringLiteral("IdType"));
    // A type that cannot be read counts as a mismatch.
    return type && type->toString() == QLatin1String(FileSystemTypeName(kind));
}

bool UDisksFormatBackend::Mount(const CardVolume& volume) {
    const std::optional<QString> block = BlockObject(volume);
    if (!block) return false;
    if (!MountPoints(*block).isEmpty()) return true;  // mounted by the desktop already
    // The service chooses the mount path and returns it in the reply; only success or failure is
    // kept.
    const QDBusMessage reply =
        Call(*block, kFilesystem, QStringLiteral("Mount"), {QVariantMap()}, options_.callTimeoutMs);
    return !Failed(reply, QStringLiteral("Mount"));
}

}  // namespace lkv
