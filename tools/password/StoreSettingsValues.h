// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password's settings values in the per-user settings store.
//
// The store keeps text, while the password values are byte strings (the
// earlier form is inverted bytes, not text). Each byte is kept as the
// character of the same number, U+0000 to U+00FF (Latin-1), which the store
// writes as UTF-8 and escapes where needed, so every byte string comes back
// as it was written. A hash is ASCII and reads the same either way. A stored
// text with a character past U+00FF is no byte string and reads as missing.

#include "platform/settings/SettingsNames.h"
#include "platform/settings/SettingsStore.h"
#include "tools/password/SettingsValues.h"

#include <QString>

namespace lkv {

class StoreSettingsValues final : public SettingsValues {
  public:
    // The store must outlive the adapter.
    explicit StoreSettingsValues(const SettingsStore& store, QStringView keyPath = settings::kPasswordKey)
        : store_(store), keyPath_(keyPath.toString()) {}

    std::optional<std::string> ReadString(QStringView name) const override;
    std::optional<std::int64_t> ReadInteger(QStringView name) const override;
    bool WriteString(QStringView name, std::string_view value) override;
    bool WriteInteger(QStringView name, std::int64_t value) override;
    bool Remove(QStringView name) override;

  private:
    bool Report(const SettingsWriteResult& result, QStringView name) const;

    const SettingsStore& store_;
    QString keyPath_;
};

// The byte mapping above, on its own.
QString BytesToStoredText(std::string_view bytes);
std::optional<std::string> StoredTextToBytes(const QString& text);

}  // namespace lkv
