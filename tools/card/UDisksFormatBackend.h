// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Formatting through the UDisks2 disk service on D-Bus: the program needs no
// privileges, the service asks the user (polkit) when its policy says so.
// The block object is found by its device number and must not be marked as
// a system device. Calls allow interactive authorisation and wait minutes:
// a password prompt or a large card outlasts D-Bus's default 25 seconds.

#include "tools/card/FormatBackend.h"

#include <QDBusConnection>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusMessage;

namespace lkv {

inline constexpr int kUDisksCallTimeoutMs = 10 * 60 * 1000;

class UDisksFormatBackend final : public FormatBackend {
  public:
    struct Options {
        int callTimeoutMs = kUDisksCallTimeoutMs;
    };

    explicit UDisksFormatBackend(QDBusConnection bus);
    UDisksFormatBackend(QDBusConnection bus, Options options);

    // Whether the service answers on the bus (starting it when the bus can).
    static bool Answers(const QDBusConnection& bus, int timeoutMs = 5000);

    std::string Name() const override { return "UDisks2"; }
    bool Unmount(const CardVolume& volume) override;
    bool Format(const CardVolume& volume, CardFileSystem kind) override;
    bool Verify(const CardVolume& volume, CardFileSystem kind) override;
    bool Mount(const CardVolume& volume) override;

  private:
    std::optional<QString> BlockObject(const CardVolume& volume);
    QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments, int timeoutMs);
    std::optional<QVariant> Property(const QString& path, const QString& interface, const QString& name);
    // Empty when the block has no file system or it is not mounted.
    QByteArrayList MountPoints(const QString& path);

    QDBusConnection bus_;
    Options options_;
    std::optional<QString> block_;  // found once per run
    dev_t blockDevice_ = 0;
};

}  // namespace lkv
