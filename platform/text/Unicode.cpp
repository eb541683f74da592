// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/Unicode.h"

namespace lkv {

namespace {

// Converts between UTF-8, UTF-16 and code points, replacing malformed input instead of failing.
// UTF-8 input passes through DecodeUtf8, the one place that judges whether bytes are well formed,
// and UTF-8 output passes through AppendUtf8, which rejects values that are not characters.
// ValidUtf8 is simply one after the other.
constexpr char32_t kReplacement = U'\uFFFD';

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Picks the shortest form for the value. U+20AC falls in the three-byte range and becomes E2 82
// AC: the top 4 bits, then 6, then 6.
void AppendUtf8(std::string& out, char32_t c) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes announced by the lead byte's high bits; -1 for a byte that
        // cannot start a sequence, such as a stray 0x80.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // A sequence cut off by the end of the text is malformed, and this test also keeps the
        // loop below inside the text.
        bool ok = extra >= 0 && i + std::size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + std::size_t(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        if (ok && ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) ||
                   (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || IsSurrogate(cp)))
            ok = false;
        out.push_back(ok ? cp : kReplacement);
        // After a failure only one byte is skipped, so a valid character right behind a broken
        // lead survives. The overlong pair C0 80 gives two U+FFFD, one for each byte.
        i += ok ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

std::string ValidUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)); }

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, c);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char32_t c : DecodeUtf8(text)) {
        // Values past U+FFFF need a pair: U+1F600 less 0x10000 is 0xF600, giving D83D and DE00.
        // DecodeUtf8 yields no surrogates, so the plain cast below cannot produce half a pair.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace lkv
