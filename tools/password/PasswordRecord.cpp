// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordRecord.h"

#include "PasswordHash.h"
#include "platform/settings/SettingsNames.h"

#include <charconv>

namespace lkv {
namespace {

// Twenty characters of up to four UTF-8 bytes, and the terminating zero.
constexpr std::int64_t kEarlierFormMaxBytes = 81;

// Turns the two settings values into a PasswordRecord through strict parsing. ReadPasswordRecord
// looks at the password value first: a text starting with "$y$" is a well-formed hash or nothing,
// and anything else is decoded as inverted bytes with the length from ReadEarlierLength. A value
// that fails a check gives Form::None, the same as no password stored.
std::optional<std::int64_t> ReadEarlierLength(const SettingsValues& settings) {
    if (const std::optional<std::string> text = settings.ReadString(settings::kPasswordLengthValue)) {
        return ParseEarlierLength(*text);
    }
    // A number written as an integer value counts the same.
    return settings.ReadInteger(settings::kPasswordLengthValue);
}

}  // namespace

PasswordRecord ReadPasswordRecord(const SettingsValues& settings) {
    const std::optional<std::string> stored = settings.ReadString(settings::kPasswordValue);
    if (!stored) return {};
    if (stored->starts_with("$y$")) {
        if (!LooksLikeYescrypt(*stored)) return {};
        return {PasswordRecord::Form::Hash, *stored};
    }
    const std::optional<std::int64_t> n = ReadEarlierLength(settings);
    if (!n) return {};
    std::optional<std::string> password = DecodeEarlierForm(*stored, *n);
    if (!password) return {};
    return {PasswordRecord::Form::Earlier, std::move(*password)};
}

std::optional<std::string> DecodeEarlierForm(std::string_view stored, std::int64_t n) {
    // n == 1 would be an empty password, which the dialog can never confirm:
    // reading it as no password at all lets the user set one instead.
    if (n < 2 || n > kEarlierFormMaxBytes || std::uint64_t(n) > stored.size()) return std::nullopt;
    std::string password;
    password.reserve(std::size_t(n) - 1);
    // Stops one byte short, leaving the n-th for the terminator check below. With n = 3 and the
    // bytes 9E 9D FF, the loop yields 61 62, "ab", and FF is the inverted zero.
    for (std::size_t i = 0; i + 1 < std::size_t(n); ++i) {
        const char c = char(~static_cast<unsigned char>(stored[i]));
        if (c == '\0') return std::nullopt;
        password.push_back(c);
    }
    if (static_cast<unsigned char>(stored[std::size_t(n) - 1]) != 0xFF) return std::nullopt;
    if (!IsValidUtf8(password)) return std::nullopt;
    return password;
}

std::optional<std::int64_t> ParseEarlierLength(std::string_view text) {
    // Nine digits at most; the range that makes sense is checked in DecodeEarlierForm.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first non-digit without an error, so "12a" is caught by the end
    // check. It also takes a minus sign, so "-0" needs the check of the first character.
    if (error != std::errc{} || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
    return n;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // Starting at C2 shuts out C0 and C1, which could only begin overlong forms, so the
            // overlong check below needs just the longer sequences.
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The remaining size counts the lead byte: an E2 lead needs 3 bytes, so 2 left is a cut
        // sequence.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // For example, E0 80 AF decodes to 0x2F, below 0x800, and is refused.
        const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (overlong || surrogate || code > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace lkv
