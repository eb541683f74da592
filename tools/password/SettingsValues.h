// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calls the password needs from the per-user settings store: named values
// within one key, read and written one at a time. Names are those of
// platform/settings/SettingsNames.h.

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lkv {

class SettingsValues {
  public:
    virtual ~SettingsValues() = default;
    // Empty when the value is missing or cannot be read as that type. Strings
    // are byte strings: the earlier password form is not text.
    virtual std::optional<std::string> ReadString(QStringView name) const = 0;
    virtual std::optional<std::int64_t> ReadInteger(QStringView name) const = 0;
    // Each write replaces the value in one step: when it reports failure the
    // previous value still stands.
    virtual bool WriteString(QStringView name, std::string_view value) = 0;
    virtual bool WriteInteger(QStringView name, std::int64_t value) = 0;
    // True when the value is absent afterwards, also when it never existed.
    virtual bool Remove(QStringView name) = 0;
};

}  // namespace lkv
