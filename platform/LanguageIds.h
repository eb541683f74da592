// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface languages, as Windows language identifiers.

#include <cstdint>

namespace lkv {

using LanguageId = std::uint16_t;

inline constexpr LanguageId kLangEnglish = 1033;
inline constexpr LanguageId kLangJapanese = 1041;
inline constexpr LanguageId kLangKorean = 1042;
inline constexpr LanguageId kLangRussian = 1049;

}  // namespace lkv
