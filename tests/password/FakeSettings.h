// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings values in memory, with writes that can be made to fail.

#include "tools/password/SettingsValues.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace lkv::test {

class FakeSettings : public SettingsValues {
  public:
    std::optional<std::string> ReadString(QStringView name) const override {
        const auto it = values_.find(name.toString());
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
        return std::get<std::string>(it->second);
    }
    std::optional<std::int64_t> ReadInteger(QStringView name) const override {
        const auto it = values_.find(name.toString());
        if (it == values_.end() || !std::holds_alternative<std::int64_t>(it->second)) return std::nullopt;
        return std::get<std::int64_t>(it->second);
    }
    bool WriteString(QStringView name, std::string_view value) override {
        if (failing_.contains(name.toString())) return false;
        values_[name.toString()] = std::string(value);
        return true;
    }
    bool WriteInteger(QStringView name, std::int64_t value) override {
        if (failing_.contains(name.toString())) return false;
        values_[name.toString()] = value;
        return true;
    }
    bool Remove(QStringView name) override {
        if (failing_.contains(name.toString())) return false;
        // Removing an absent name still succeeds; only a name marked as failing gives false.
        values_.erase(name.toString());
        return true;
    }

    // Every later write or removal of this value fails and changes nothing.
    void FailWritesOf(QStringView name) { failing_.insert(name.toString()); }
    bool Has(QStringView name) const { return values_.contains(name.toString()); }

  private:
    std::map<QString, std::variant<std::string, std::int64_t>> values_;
    std::set<QString> failing_;
};

// The earlier stored form of text: each byte and the terminating zero inverted.
inline std::string EarlierForm(std::string_view text) {
    std::string stored;
    for (const char c : text) stored.push_back(char(~static_cast<unsigned char>(c)));
    // The zero terminator inverts to 0xFF: "pw" (0x70 0x77) is stored as 0x8F 0x88 0xFF.
    stored.push_back(char(0xFF));
    return stored;
}

}  // namespace lkv::test
