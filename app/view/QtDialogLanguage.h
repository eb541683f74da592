// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own dialogs (file, folder and print dialogs, standard buttons) in the
// program's language, as the system's dialogs follow the user's language.

#include "platform/LanguageIds.h"

class QCoreApplication;

namespace lkv {

// "ja", "ko", "ru"; empty for English and languages Qt has no texts for here.
const char* QtTranslationCode(LanguageId language);

// Loads Qt's translations for language into app; false when there are none
// (English, or the translations are not installed: Qt's dialogs stay English).
bool InstallQtDialogLanguage(QCoreApplication& app, LanguageId language);

}  // namespace lkv
