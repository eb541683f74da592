// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resizing the main window by dragging one of its skinned border panels: the
// rubber band that follows the cursor and the rectangle the window ends at.
// The edges follow the cursor by the shared rule of skin/controls/EdgeDrag.h.

#include <optional>

#include "app/view/layout/MainSkinRects.h"

namespace lkv::view {

// What the final size is rounded for: the video surfaces want an even video
// area height and a video area width that is a multiple of four.
struct VideoSurfaceMargins {
    int leftBorder = 0;
    int rightEdgeStrip = 0;
    int controlBar = 0;
    int videoTop = 0;
};
VideoSurfaceMargins MarginsOf(const MainSkinRects& skin);

// Grows the width and height (right and bottom edges) to what the video
// surfaces want.
Rect RoundForVideoSurfaces(Rect r, const VideoSurfaceMargins& margins);

class RubberBand {
  public:
    // zone: the hit code of the dragged edge (kHitLeft ... kHitBottomRight).
    // The band for a cursor at this screen position while zone is dragged;
    // nothing when it has not changed (nothing to redraw).
    std::optional<Rect> Move(const Rect& frame, int zone, Point cursor, Size minimum);
    // The main window's final rectangle, or nothing when no band was shown.
    // The band is empty afterwards.
    std::optional<Rect> Release(Size minimum, const VideoSurfaceMargins& margins);

    const Rect& band() const { return band_; }

  private:
    Rect band_;
    int zone_ = 0;
};

}  // namespace lkv::view
