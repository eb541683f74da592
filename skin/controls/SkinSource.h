// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where windows take their skin from: a rectangle and pictures by skin id.
// The application answers it from the skin store; tests and the gallery
// may answer it from pictures of their own.

#include <vector>

#include "skin/common/Rect.h"
#include "skin/common/SkinId.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

class SkinSource {
  public:
    virtual ~SkinSource() = default;
    // The element's rectangle with origin's top-left corner as (0, 0); empty
    // for an unknown id.
    virtual Rect GetRect(SkinId id, const Rect& origin) const = 0;
    // The element's pictures in slot order; empty for an unknown id.
    virtual std::vector<SkinPicture> GetImages(SkinId id) const = 0;
};

}  // namespace lkv
