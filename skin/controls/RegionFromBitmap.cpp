#include "skin/controls/RegionFromBitmap.h"

#include <QList>

namespace lkv {

QRegion CreateRegionFromBitmap(const Rect& area, const SkinPicture& bitmap) {
    const Rect a = area.isEmpty() ? Rect{0, 0, bitmap.width(), bitmap.height()} : area;
    if (a.isEmpty()) return {};
    const QImage& image = bitmap.opaque();
    auto isKey = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               (image.pixel(x, y) | 0xFF000000u) == kMagentaKey;
    };
    // One rectangle per run of kept pixels in a row: the same region as the
    // full rectangle minus one square per magenta pixel, made in one pass.
    QList<QRect> runs;
    for (int y = a.top; y < a.bottom; ++y) {
        int x = a.left;
        while (x < a.right) {
            while (x < a.right && isKey(x, y)) ++x;
            const int start = x;
            while (x < a.right && !isKey(x, y)) ++x;
            if (x > start) runs.append(QRect(start - a.left, y - a.top, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), static_cast<int>(runs.size()));
    return region;
}

}  // namespace lkv
