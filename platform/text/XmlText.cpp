// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/XmlText.h"

#include "platform/text/Unicode.h"

namespace lkv {

namespace {

// The Char production of XML 1.0; surrogates never come out of DecodeUtf8.
bool IsXmlChar(char32_t c) {
    // U+FFFD lies inside the allowed range, so replacements made by DecodeUtf8 pass unchanged.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Working on code points means that malformed bytes are already U+FFFD before the escaping
    // starts.
    for (const char32_t c : DecodeUtf8(text)) {
        switch (c) {
            case U'&': out += "&amp;"; break;
            case U'<': out += "&lt;"; break;
            case U'>': out += "&gt;"; break;
            case U'"': out += "&quot;"; break;
            case U'\'': out += "&apos;"; break;
            // A parser turns a literal tab or line break in an attribute value into a space, and a
            // literal carriage return into a line feed; references keep the original character.
            case U'\t': out += "&#9;"; break;
            case U'\n': out += "&#10;"; break;
            case U'\r': out += "&#13;"; break;
            default: {
                const char32_t safe = IsXmlChar(c) ? c : U'\uFFFD';
                out += EncodeUtf8(std::u32string_view(&safe, 1));
            }
        }
    }
    return out;
}

}  // namespace lkv
