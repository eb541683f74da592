// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user key-value store that stands in for the registry. Values live in
// one file, <config root>/lkv20-player/settings.ini (mode 0600, folder 0700).
// Every read looks at the file as it is now, so two running copies see each
// other's changes; every change rewrites the file atomically under a lock, and
// a change that cannot be written is reported and leaves the old file in place.

#include "platform/settings/SettingsFormat.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>

namespace lkv {

struct [[nodiscard]] SettingsWriteResult {
    QString error;  // empty when the change is on the disk

    bool ok() const { return error.isEmpty(); }
};

// One change of a batch; a batch reaches the file all together or not at all.
struct SettingsChange {
    QString keyPath;
    QString name;
    std::variant<std::monostate, QString, std::uint32_t> value;  // monostate removes the value

    static SettingsChange String(QString keyPath, QString name, QString text);
    static SettingsChange Dword(QString keyPath, QString name, std::uint32_t number);
    static SettingsChange Removal(QString keyPath, QString name);
};

class SettingsStore {
  public:
    // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    static std::filesystem::path DefaultConfigRoot();
    // Larger files are read only up to this size and never rewritten.
    static constexpr qsizetype kMaxFileBytes = 1 << 20;

    explicit SettingsStore(const std::filesystem::path& configRoot = DefaultConfigRoot());

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }

    // Null when the value is missing, has the other type, or the file cannot be read.
    std::optional<QString> ReadString(QStringView keyPath, QStringView name) const;
    std::optional<std::uint32_t> ReadDword(QStringView keyPath, QStringView name) const;

    SettingsWriteResult WriteString(QStringView keyPath, QStringView name, const QString& text) const;
    SettingsWriteResult WriteDword(QStringView keyPath, QStringView name, std::uint32_t number) const;
    // Removing a value that does not exist succeeds.
    SettingsWriteResult Remove(QStringView keyPath, QStringView name) const;
    SettingsWriteResult Apply(std::span<const SettingsChange> changes) const;

  private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

}  // namespace lkv
