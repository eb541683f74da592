// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/QtDialogLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace lkv {

// Turns the program's language into Qt's code and installs the matching translation; the empty
// default code makes the installer return false before it tries to load a file.
const char* QtTranslationCode(LanguageId language) {
    switch (language) {
        case kLangJapanese: return "ja";
        case kLangKorean: return "ko";
        case kLangRussian: return "ru";
        default: return "";
    }
}

bool InstallQtDialogLanguage(QCoreApplication& app, LanguageId language) {
    const QString code = QString::fromLatin1(QtTranslationCode(language));
    if (code.isEmpty()) return false;
    auto translator = std::make_unique<QTranslator>();
    // Korean, for example, loads qtbase_ko from Qt's translations directory. If loading or
    // installing fails, the unique_ptr still owns the translator and frees it.
    if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    // Owned by the application from here: it must outlive every dialog.
    translator.release()->setParent(&app);
    return true;
}

}  // namespace lkv
