// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text for XML 1.0 documents made from bytes the program does not control.

#include <string>
#include <string_view>

namespace lkv {

// text as XML character data, fit for element content and quoted attribute
// values: markup characters become references, tab, line feed and carriage
// return become character references, and what XML 1.0 cannot carry at all
// (malformed UTF-8, the other C0 controls, U+FFFE, U+FFFF) becomes U+FFFD.
std::string XmlEscaped(std::string_view text);

}  // namespace lkv
