// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shipped skin's main layout rectangles, as the skin store hands them out.

#include "app/view/layout/MainSkinRects.h"

namespace lkv::view::test {

// The store's lookup over the shipped rectangles: relative to the parent's
// top-left corner, empty for an unknown id.
Rect ShippedRect(SkinId id, SkinId parent);
MainSkinRects ShippedSkin();

}  // namespace lkv::view::test
