// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed table from the layouts' bitmap file names to the module's bitmap
// numbers, and the Japanese renumbering of the pictures that carry words.

#include "platform/LanguageIds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lkv {

inline constexpr std::size_t kBitmapNameCount = 199;

// Exact, case-sensitive match; the first row wins; 0 when no row matches.
std::uint16_t BitmapNumberForName(std::string_view name);

// In Japanese, 404-413 become 424-433 and 480-511 become 512-543.
std::uint16_t LocalisedBitmapNumber(std::uint16_t number, LanguageId language);

struct BitmapName {
    std::string name;
    std::uint16_t number;
};
std::vector<BitmapName> BitmapNames();  // in table order

}  // namespace lkv
