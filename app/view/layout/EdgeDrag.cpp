// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/EdgeDrag.h"

#include "skin/controls/EdgeDrag.h"

namespace lkv::view {

// Turns cursor positions during an edge drag into a band rectangle, and the last band into the
// window's final rectangle. Move stores the band and the dragged zone; Release needs both, and it
// clears the band, so a second Release without a Move between them returns nothing.
VideoSurfaceMargins MarginsOf(const MainSkinRects& skin) {
    return {skin.leftBorder.width(), skin.rightEdgeStrip.width(), skin.controlBar.height(), skin.videoArea.top};
}

Rect RoundForVideoSurfaces(Rect r, const VideoSurfaceMargins& margins) {
    const int m = r.width() - margins.leftBorder - margins.rightEdgeStrip;
    if (m % 2 != 0)
        r.right += 1;
    else if ((m / 2) % 2 != 0)
        r.right += 2;
    const int t = r.height() - margins.controlBar - margins.videoTop;
    if (t % 2 != 0) r.bottom += 1;
    return r;
}

std::optional<Rect> RubberBand::Move(const Rect& frame, int zone, Point cursor, Size minimum) {
    const Rect next =
        EnforceMinimum(DragEdges(frame, zone, cursor.x, cursor.y), zone, minimum.width, minimum.height);
    zone_ = zone;
    if (next == band_) return std::nullopt;
    band_ = next;
    return band_;
}

std::optional<Rect> RubberBand::Release(Size minimum, const VideoSurfaceMargins& margins) {
    if (band_.isEmpty()) return std::nullopt;
    // The minimum comes first and the rounding last: rounding only grows the rectangle, so it
    // cannot take it back under the minimum.
    const Rect settled =
        RoundForVideoSurfaces(EnforceMinimum(band_, zone_, minimum.width, minimum.height), margins);
    band_ = {};
    return settled;
}

}  // namespace lkv::view
