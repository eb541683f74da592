// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings hold for the password, read from its two values.
//
// The form is told by the password value itself: a "$y$" hash, or the earlier
// form of inverted bytes. The length value matters only to the earlier form,
// so a length left over from an interrupted change never hides a hash.

#include "SettingsValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lkv {

struct PasswordRecord {
    enum class Form { None, Hash, Earlier };
    Form form = Form::None;  // None also for a value that cannot be read
    std::string value;       // Hash: the stored hash; Earlier: the password, UTF-8
};

PasswordRecord ReadPasswordRecord(const SettingsValues& settings);

// The earlier form: n bytes, the password and its terminating zero, each
// bitwise inverted. Empty unless 2 <= n <= 81, n <= the stored size, the n-th
// byte is the only inverted zero among the first n, and the password is UTF-8.
std::optional<std::string> DecodeEarlierForm(std::string_view stored, std::int64_t n);

// The earlier form's length text: decimal digits only.
std::optional<std::int64_t> ParseEarlierLength(std::string_view text);

// A well-formed UTF-8 sequence: no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace lkv
