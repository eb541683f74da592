#pragma once
// Names on the card are UTF-8; the name rules count characters, not bytes.

#include <string>
#include <string_view>

namespace lkv {

// Each malformed byte becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace lkv
