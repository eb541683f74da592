#include "app/view/layout/EdgeDrag.h"

#include "skin/controls/FrameHitTest.h"

namespace lkv::view {
namespace {

bool MovesLeft(int zone) { return zone == kHitLeft || zone == kHitTopLeft || zone == kHitBottomLeft; }
bool MovesRight(int zone) { return zone == kHitRight || zone == kHitTopRight || zone == kHitBottomRight; }
bool MovesTop(int zone) { return zone == kHitTop || zone == kHitTopLeft || zone == kHitTopRight; }
bool MovesBottom(int zone) { return zone == kHitBottom || zone == kHitBottomLeft || zone == kHitBottomRight; }

}  // namespace

VideoSurfaceMargins MarginsOf(const MainSkinRects& skin) {
    return {skin.leftBorder.width(), skin.rightEdgeStrip.width(), skin.controlBar.height(), skin.videoArea.top};
}

Rect DragEdges(const Rect& frame, int zone, Point cursor) {
    Rect r = frame;
    if (MovesLeft(zone)) r.left = cursor.x;
    if (MovesRight(zone)) r.right = cursor.x;
    if (MovesTop(zone)) r.top = cursor.y;
    if (MovesBottom(zone)) r.bottom = cursor.y;
    return r;
}

Rect EnforceMinimum(Rect r, int zone, Size minimum) {
    if (r.width() < minimum.width) {
        if (MovesRight(zone))
            r.right = r.left + minimum.width;
        else
            r.left = r.right - minimum.width;
    }
    if (r.height() < minimum.height) {
        if (MovesBottom(zone))
            r.bottom = r.top + minimum.height;
        else
            r.top = r.bottom - minimum.height;
    }
    return r;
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
    const Rect next = EnforceMinimum(DragEdges(frame, zone, cursor), zone, minimum);
    zone_ = zone;
    if (next == band_) return std::nullopt;
    band_ = next;
    return band_;
}

std::optional<Rect> RubberBand::Release(Size minimum, const VideoSurfaceMargins& margins) {
    if (band_.isEmpty()) return std::nullopt;
    const Rect settled = RoundForVideoSurfaces(EnforceMinimum(band_, zone_, minimum), margins);
    band_ = {};
    return settled;
}

}  // namespace lkv::view
