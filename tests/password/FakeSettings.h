#pragma once
// Settings values in memory, with writes that can be made to fail.

#include "tools/password/SettingsValues.h"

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
    std::optional<std::string> ReadString(std::string_view name) const override {
        const auto it = values_.find(std::string(name));
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
        return std::get<std::string>(it->second);
    }
    std::optional<std::int64_t> ReadInteger(std::string_view name) const override {
        const auto it = values_.find(std::string(name));
        if (it == values_.end() || !std::holds_alternative<std::int64_t>(it->second)) return std::nullopt;
        return std::get<std::int64_t>(it->second);
    }
    bool WriteString(std::string_view name, std::string_view value) override {
        if (failing_.contains(std::string(name))) return false;
        values_[std::string(name)] = std::string(value);
        return true;
    }
    bool WriteInteger(std::string_view name, std::int64_t value) override {
        if (failing_.contains(std::string(name))) return false;
        values_[std::string(name)] = value;
        return true;
    }
    bool Remove(std::string_view name) override {
        if (failing_.contains(std::string(name))) return false;
        values_.erase(std::string(name));
        return true;
    }

    // Every later write or removal of this value fails and changes nothing.
    void FailWritesOf(std::string_view name) { failing_.insert(std::string(name)); }
    bool Has(std::string_view name) const { return values_.contains(std::string(name)); }

  private:
    std::map<std::string, std::variant<std::string, std::int64_t>> values_;
    std::set<std::string> failing_;
};

// The earlier stored form of text: each byte and the terminating zero inverted.
inline std::string EarlierForm(std::string_view text) {
    std::string stored;
    for (const char c : text) stored.push_back(char(~static_cast<unsigned char>(c)));
    stored.push_back(char(0xFF));
    return stored;
}

}  // namespace lkv::test
