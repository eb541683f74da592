// SPDX-License-Identifier: GPL-3.0-or-later
#include "placefind/AddressWording.h"

#include "placefind/CPlacefindApp.h"

#include <algorithm>
#include <vector>

namespace lkv {
namespace {

// Joins place names into one line of text: each name is trimmed of blanks at both ends, skipped
// when empty or already used, and otherwise appended before the closing suffix.
std::u16string_view Trimmed(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::u16string WordedPlace(std::initializer_list<std::u16string_view> largestFirst) {
    std::vector<std::u16string_view> named;
    std::u16string text;
    for (const std::u16string_view raw : largestFirst) {
        const std::u16string_view name = Trimmed(raw);
        // Whole trimmed names are compared, so "東京都" and "東京都 " count once, while "東京" and "東京都"
        // both stay.
        if (name.empty() || std::find(named.begin(), named.end(), name) != named.end()) continue;
        if (!text.empty()) text += u' ';
        text += name;
        named.push_back(name);
    }
    // With no usable name the result is the suffix alone.
    return text + std::u16string(kVicinitySuffix);
}

}  // namespace lkv
