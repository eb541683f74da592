// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/RegionFromBitmap.h"

#include <QList>

#include <cstddef>
#include <utility>
#include <vector>

namespace lkv {
namespace {

Rect AreaOf(const Rect& area, const SkinPicture& bitmap) {
    return area.isEmpty() ? Rect{0, 0, bitmap.width(), bitmap.height()} : area;
}

// Which pixels of area `a` are left out of the shape, row by row.
class OutsideMap {
  public:
    // One flag per pixel, all starting as kept. The cast comes before the multiplication so that a
    // large area is not computed in int. at and set do no bounds check, so callers must stay
    // inside the area.
    OutsideMap(const Rect& a) : a_(a), out_(static_cast<std::size_t>(a.width()) * a.height(), false) {}
    bool at(int x, int y) const { return out_[index(x, y)]; }
    void set(int x, int y) { out_[index(x, y)] = true; }

    // One rectangle per run of kept pixels in a row, in region coordinates.
    QRegion Region() const {
        // QRegion::setRects needs rectangles sorted by row and then by x, neither overlapping nor
        // touching within a row. Scanning in this order, with at least one left-out pixel between
        // runs, meets that. A row kept, kept, out, kept yields x 0 width 2 and x 3 width 1.
        QList<QRect> runs;
        for (int y = a_.top; y < a_.bottom; ++y) {
            int x = a_.left;
            while (x < a_.right) {
                while (x < a_.right && at(x, y)) ++x;
                const int start = x;
                while (x < a_.right && !at(x, y)) ++x;
                // When left-out pixels reach the right edge, start equals x and no empty rectangle
                // is added.
                if (x > start) runs.append(QRect(start - a_.left, y - a_.top, x - start, 1));
            }
        }
        QRegion region;
        region.setRects(runs.constData(), static_cast<int>(runs.size()));
        return region;
    }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y - a_.top) * a_.width() + static_cast<std::size_t>(x - a_.left);
    }
    Rect a_;
    std::vector<bool> out_;
};

// The returned test refers to the bitmap's image instead of copying it, so use it only while the
// bitmap lives. Alpha is forced to opaque before comparing because the key itself is opaque.
auto KeyTest(const SkinPicture& bitmap) {
    const QImage& image = bitmap.opaque();
    return [&image](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               (image.pixel(x, y) | 0xFF000000u) == kMagentaKey;
    };
}

}  // namespace

QRegion CreateRegionFromBitmap(const Rect& area, const SkinPicture& bitmap) {
    const Rect a = AreaOf(area, bitmap);
    if (a.isEmpty()) return {};
    const auto isKey = KeyTest(bitmap);
    OutsideMap outside(a);
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x)
            if (isKey(x, y)) outside.set(x, y);
    return outside.Region();
}

QRegion CreateFilledRegionFromBitmap(const Rect& area, const SkinPicture& bitmap) {
    const Rect a = AreaOf(area, bitmap);
    if (a.isEmpty()) return {};
    const auto isKey = KeyTest(bitmap);
    OutsideMap outside(a);
    std::vector<std::pair<int, int>> pending;
    // Marks a pixel before queueing it, so each one is queued at most once and the fill ends.
    // Pixels outside the area, already marked or not magenta stop it.
    auto reach = [&](int x, int y) {
        if (x < a.left || y < a.top || x >= a.right || y >= a.bottom) return;
        if (outside.at(x, y) || !isKey(x, y)) return;
        outside.set(x, y);
        pending.emplace_back(x, y);
    };
    // The fill starts from all four sides. Magenta enclosed by other pixels is not reached and so
    // stays in the shape; a purely diagonal gap does not let the fill through.
    for (int x = a.left; x < a.right; ++x) {
        reach(x, a.top);
        reach(x, a.bottom - 1);
    }
    for (int y = a.top; y < a.bottom; ++y) {
        reach(a.left, y);
        reach(a.right - 1, y);
    }
    while (!pending.empty()) {
        // The pair is copied out before pop_back, because reach may push onto the same vector.
        const auto [x, y] = pending.back();
        pending.pop_back();
        reach(x + 1, y);
        reach(x - 1, y);
        reach(x, y + 1);
        reach(x, y - 1);
    }
    return outside.Region();
}

}  // namespace lkv
