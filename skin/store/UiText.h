// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way every window loads a text: string N of the resource module in
// the window's copy of the interface language.

#include "platform/LanguageIds.h"
#include "platform/StringIds.h"
#include "platform/resmodule/ResourceModule.h"

#include <QString>

#include <string>

namespace lkv {

// From the process-wide module (ProcessResourceModule); empty when no module
// is loaded or no language has the string.
QString LoadUiText(ids::StringId id, LanguageId language);
std::string LoadUiTextUtf8(ids::StringId id, LanguageId language);
// The one load made without a language: the user's locale decides.
QString LoadUiTextDefault(ids::StringId id);

// The same from a given module.
std::string LoadModuleText(const ResourceModule* module, ids::StringId id, LanguageId language);

}  // namespace lkv
