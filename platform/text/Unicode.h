// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the encodings the program meets: UTF-8 inside, UTF-16
// in the resource module and the address library, code points where the
// rules count characters.

#include <string>
#include <string_view>

namespace lkv {

// Each malformed byte becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// text as well-formed UTF-8 (bytes from file names, folder names, sentences):
// each malformed byte becomes one U+FFFD.
std::string ValidUtf8(std::string_view text);
// Surrogates and values past U+10FFFF become U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace lkv
