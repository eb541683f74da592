// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/store/Language.h"

#include <system_error>

namespace lkv {

LanguageId LanguageForLocale(const QLocale& locale) {
    switch (locale.language()) {
        case QLocale::Japanese: return kLangJapanese;
        case QLocale::Korean: return kLangKorean;
        case QLocale::Russian: return kLangRussian;
        default: return kLangEnglish;  // en-US itself, other English and every other language
    }
}

LanguageId ChooseLanguage(const std::filesystem::path& workingDirectory, const QLocale& locale) {
    // With an error code the check does not throw; a failed check reads as no marker.
    std::error_code ec;
    if (std::filesystem::exists(workingDirectory / kJapanMarkerFile, ec)) return kLangJapanese;
    return LanguageForLocale(locale);
}

}  // namespace lkv
