// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface language, chosen once at start-up.

#include "platform/LanguageIds.h"

#include <QLocale>

#include <filesystem>

namespace lkv {

inline constexpr char kJapanMarkerFile[] = "JAPAN.DAT";

// ja → Japanese, ko → Korean, ru → Russian (any country); English only for
// the United States; everything else → English (1033).
LanguageId LanguageForLocale(const QLocale& locale);

// Japanese when JAPAN.DAT exists in the given directory (only its presence
// counts), otherwise the locale's language.
LanguageId ChooseLanguage(const std::filesystem::path& workingDirectory, const QLocale& locale);

}  // namespace lkv
