// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/adapter/ModuleStringSource.h"

#include "platform/resmodule/ModuleHandle.h"
#include "skin/store/UiText.h"

namespace lkv {

// Hands each lookup to LoadModuleText, finding the process-wide module anew per call when none was
// given.
std::string ModuleStringSource::LoadText(ids::StringId id, LanguageId language) const {
    return LoadModuleText(module_ ? module_ : ProcessResourceModule(), id, language);
}

}  // namespace lkv
