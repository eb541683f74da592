// SPDX-License-Identifier: GPL-3.0-or-later
// The short form's words: the place names of the answering row, largest
// first, each named once, closed by "付近" (in the vicinity).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lkv {

// Empty names and names already given are left out ("東京都 東京都" is one
// place); the rest are joined by single spaces, with the suffix right after.
std::u16string WordedPlace(std::initializer_list<std::u16string_view> largestFirst);

}  // namespace lkv
