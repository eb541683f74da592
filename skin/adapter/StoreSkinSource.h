// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin store of the resource module as the controls' skin source.

#include "skin/controls/SkinSource.h"
#include "skin/store/ResStorage.h"

namespace lkv {

class StoreSkinSource final : public SkinSource {
  public:
    // The store is borrowed and must outlive the source.
    explicit StoreSkinSource(const ResStorage& store) : store_(store) {}
    Rect GetRect(SkinId id, const Rect& origin) const override;
    std::vector<SkinPicture> GetImages(SkinId id) const override;

  private:
    const ResStorage& store_;
};

}  // namespace lkv
