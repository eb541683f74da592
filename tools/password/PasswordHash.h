// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored form of the password: a yescrypt hash from libxcrypt. The stored
// text "$y$<cost>$<salt>$<hash>" carries its own cost and salt, so a check
// needs nothing but the text and the typed password.

#include <optional>
#include <string>
#include <string_view>

namespace lkv {

// A new hash with a fresh random salt from the system. Empty when no salt
// could be had, or the text holds a NUL byte or is too long to hash.
std::optional<std::string> HashPassword(std::string_view text);

// Whether text hashes, with the salt and cost in stored, to stored; the
// final comparison takes the same time wherever the hashes differ.
bool HashMatches(std::string_view text, std::string_view stored);

// The shape of a yescrypt hash: "$y$" and three non-empty fields of the
// crypt alphabet. Values that start with "$y$" but fail this are unreadable.
bool LooksLikeYescrypt(std::string_view value);

}  // namespace lkv
