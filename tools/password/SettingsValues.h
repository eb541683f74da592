#pragma once
// The calls the password needs from the per-user settings store: named values
// within one key, read and written one at a time.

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
    virtual std::optional<std::string> ReadString(std::string_view name) const = 0;
    virtual std::optional<std::int64_t> ReadInteger(std::string_view name) const = 0;
    // Each write replaces the value in one step: when it reports failure the
    // previous value still stands.
    virtual bool WriteString(std::string_view name, std::string_view value) = 0;
    virtual bool WriteInteger(std::string_view name, std::int64_t value) = 0;
    // True when the value is absent afterwards, also when it never existed.
    virtual bool Remove(std::string_view name) = 0;
};

}  // namespace lkv
