/*
 * Adapts the skin store to SkinSource, turning rectangles into Qt's form and back and an absent
 * picture list into an empty one.
 */
#include "skin/gallery/StoreSkinSource.h"

namespace lkv::gallery {

Rect StoreSkinSource::GetRect(SkinId id, const Rect& origin) const {
  const QRect r = store_.GetRect(id, QRect(origin.left, origin.top, origin.width(), origin.height()));
  return Rect::From(r);
}

std::vector<SkinPicture> StoreSkinSource::GetImages(SkinId id) const {
  std::vector<SkinPicture> pictures;
  const auto images = store_.GetImages(id);
  if (!images) return pictures;
  // A null entry still adds a null picture, so the ones after it keep their slot numbers.
  pictures.reserve(images->size());
  // The store's keyed copies are reused; nothing is converted again.
  for (const SkinImage& image : *images)
    pictures.push_back(image ? SkinPicture(image->Image(), image->Keyed()) : SkinPicture());
  return pictures;
}

}  // namespace lkv::gallery
