// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which filesystems UDisks2 mounts while the program runs, told by its
// signals on the system bus: a block device that gains a mount point is
// reported once, with the identity of its filesystem (its UUID, else its
// object path) and the mount point. Unmounted and mounted again, it is
// reported again; deciding what to offer is the caller's.

#include <QByteArrayList>
#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QDBusMessage;

namespace lkv {

class MountWatch : public QObject {
    Q_OBJECT
  public:
    explicit MountWatch(QDBusConnection bus);
    // False when the bus is not there (no UDisks2 prompt then).
    bool watching() const { return watching_; }

    std::function<void(const QString& identity, const QString& mountPoint)> onMounted;

  private slots:
    void OnPropertiesChanged(const QDBusMessage& message);
    void OnInterfacesAdded(const QDBusMessage& message);

  private:
    void Follow(const QString& path, const QByteArrayList& mountPoints);
    QString IdentityOf(const QString& path) const;

    QDBusConnection bus_;
    bool watching_ = false;
    QSet<QString> mounted_;  // object paths with a mount point at their last report
};

// "/media/card\0" and the like as UDisks2 sends them: zero-terminated bytes.
QByteArrayList MountPointsOf(const QVariant& value);

}  // namespace lkv
