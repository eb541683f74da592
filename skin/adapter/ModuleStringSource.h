// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource module's texts as the catalogue's string source.

#include "media/CatalogueHost.h"
#include "platform/resmodule/ResourceModule.h"

#include <string>

namespace lkv {

class ModuleStringSource final : public StringSource {
  public:
    // Null: the process-wide module, looked up at each load.
    explicit ModuleStringSource(const ResourceModule* module = nullptr) : module_(module) {}
    std::string LoadText(ids::StringId id, LanguageId language) const override;

  private:
    const ResourceModule* module_;
};

}  // namespace lkv
