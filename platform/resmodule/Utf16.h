#pragma once
// The module stores texts as UTF-16; the program works in UTF-8.

#include <string>
#include <string_view>

namespace lkv {

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace lkv
