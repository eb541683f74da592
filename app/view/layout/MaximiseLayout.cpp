// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/MaximiseLayout.h"

#include <algorithm>

namespace lkv::view {

MaximiseLayout::Step MaximiseLayout::Toggle(const MainSkinRects& skin, const Rect& current, const Rect& workArea,
                                            Size minimum) {
    if (maximised_) {
        maximised_ = false;
        return {restore_, LayoutSizeDocking(skin)};
    }
    maximised_ = true;
    restore_ = current;
    Rect frame = workArea;
    frame.bottom -= kDockBand;
    // On a short work area the window system would refuse a frame below the
    // minimum; the panels are docked to the frame that really results.
    frame.right = std::max(frame.right, frame.left + minimum.width);
    frame.bottom = std::max(frame.bottom, frame.top + minimum.height);
    return {frame, MaximisedDocking(skin, frame)};
}

}  // namespace lkv::view
