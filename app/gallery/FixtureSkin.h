// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A skin drawn in code, for the gallery and for work without the resource
// module: pictures of the right kind and size for each gallery skin id, with
// magenta where the real skin is transparent.

#include <map>

#include "skin/controls/SkinSource.h"

namespace lkv::gallery {

class FixtureSkin final : public SkinSource {
  public:
    FixtureSkin();
    Rect GetRect(SkinId id, const Rect& origin) const override;
    std::vector<SkinPicture> GetImages(SkinId id) const override;

  private:
    struct Item {
        Rect rect;
        std::vector<SkinPicture> images;
    };
    std::map<SkinId, Item> items_;
};

}  // namespace lkv::gallery
