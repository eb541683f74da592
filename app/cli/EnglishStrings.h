// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind texts the inspector prints, in English, without the resource module.

#include "media/CatalogueHost.h"

namespace lkv::inspect {

class EnglishKindTexts final : public StringSource {
  public:
    std::string LoadText(ids::StringId id, LanguageId) const override {
        switch (id) {
            case ids::kStrKindNormal: return "Normal";
            case ids::kStrKindEvent: return "Event";
            default: return {};
        }
    }
};

}  // namespace lkv::inspect
