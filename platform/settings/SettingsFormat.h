// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's content and its text form. Keys are registry-style paths
// ("Software\LKV20\conf"); each holds named values that are strings or 32-bit
// numbers. Key paths and value names match without regard to ASCII case, as
// registry names do; the first spelling seen is kept.
//
// Text form, UTF-8:
//   [Software\LKV20\conf]
//   "USER_PASSWORD"="text with \" \\ \n \r \t and \u0001 escapes"
//   "clrBase"=dword:00c8a040
// Lines starting with ';' or '#' are comments. A line that does not parse is
// skipped, so a damaged file yields everything that is still readable.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <variant>
#include <vector>

namespace lkv {

using SettingsValue = std::variant<QString, std::uint32_t>;

struct SettingsEntry {
    QString name;
    SettingsValue value;
};

struct SettingsKey {
    QString path;
    std::vector<SettingsEntry> entries;
};

class SettingsData {
  public:
    // Null when the key or the value does not exist.
    const SettingsValue* Find(QStringView keyPath, QStringView name) const;
    void Set(QStringView keyPath, QStringView name, SettingsValue value);
    // A key left without values disappears with its last value.
    void Remove(QStringView keyPath, QStringView name);
    const std::vector<SettingsKey>& keys() const { return keys_; }

  private:
    std::vector<SettingsKey> keys_;
};

// Surrounding backslashes removed; "Software\X\" and "\Software\X" name one key.
QString NormaliseKeyPath(QStringView keyPath);
// A key path names at least one key, has no empty part and no control character.
bool IsValidKeyPath(QStringView keyPath);

SettingsData ParseSettings(QByteArrayView text);
QByteArray SerialiseSettings(const SettingsData& data);

}  // namespace lkv
