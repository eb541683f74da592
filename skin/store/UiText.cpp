// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/store/UiText.h"

#include "platform/resmodule/ModuleHandle.h"
#include "skin/store/Language.h"

namespace lkv {

// The loaders with a language hand on to one another and end here, where a null module and a
// string the module cannot supply both come back empty, so a caller cannot tell the two apart.
std::string LoadModuleText(const ResourceModule* module, ids::StringId id, LanguageId language) {
    if (!module) return {};
    return module->LoadString(id, language).value_or(std::string());
}

std::string LoadUiTextUtf8(ids::StringId id, LanguageId language) {
    return LoadModuleText(ProcessResourceModule(), id, language);
}

QString LoadUiText(ids::StringId id, LanguageId language) {
    return QString::fromStdString(LoadUiTextUtf8(id, language));
}

QString LoadUiTextDefault(ids::StringId id) { return LoadUiText(id, LanguageForLocale(QLocale::system())); }

}  // namespace lkv
