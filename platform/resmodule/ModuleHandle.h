// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide handle of the loaded resource module: set once by the
// application object after loading it, cleared before the module goes away.

#include "platform/resmodule/ResourceModule.h"

namespace lkv {

void SetProcessResourceModule(const ResourceModule* module);
// Null while no module is loaded.
const ResourceModule* ProcessResourceModule();

}  // namespace lkv
