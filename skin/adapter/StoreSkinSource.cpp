// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/adapter/StoreSkinSource.h"

namespace lkv {

Rect StoreSkinSource::GetRect(SkinId id, const Rect& origin) const { return store_.GetRect(id, origin); }

std::vector<SkinPicture> StoreSkinSource::GetImages(SkinId id) const {
    // The store's pictures are the controls' pictures: shared, not copied.
    return store_.GetImages(id).value_or(std::vector<SkinPicture>{});
}

}  // namespace lkv
