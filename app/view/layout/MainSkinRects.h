// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin rectangles the main window's geometry is computed from. They are
// read once from the skin layout; the geometry never hard-codes them.

#include <array>
#include <functional>

#include "app/view/layout/ControlPlacement.h"
#include "app/view/layout/Geometry.h"

namespace lkv::view {

struct MainSkinRects {
    Rect mainWindow;  // its size is the layout size
    Rect videoArea;
    Rect backdropArea;
    Rect titleBar;
    Rect leftBorder;
    Rect rightBorderUpper;
    Rect rightBorderLower;
    Rect rightEdgeStrip;
    Rect controlBar;
    std::array<Rect, kControlCount> controls;  // relative to their bar, in Control order
    Rect sensorPanel;
    Rect mapPanel;
    Rect playlistPanel;
    Rect controlPanel;

    const Rect& operator[](Control c) const { return controls[IndexOf(c)]; }
};

// The rectangle of a skin item relative to the top-left corner of another
// item's rectangle, or to the layout's origin when parent is 0 (as the skin
// store's GetRect with the parent's rectangle as origin).
using SkinRectLookup = std::function<Rect(SkinId id, SkinId parent)>;

MainSkinRects ReadMainSkinRects(const SkinRectLookup& rectOf);

}  // namespace lkv::view
