// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the three docked panels sit under the main window: at the layout size
// and in the program's own maximised layout.

#include "app/view/layout/MainSkinRects.h"

namespace lkv::view {

// The docking panels' alignment codes.
enum class DockAlignment : int { Left = 0, Centre = 1, Right = 2 };

// What the view hands a panel: its docking settings and the rectangle whose
// size it is placed with.
struct PanelDock {
    Rect placeRect;
    DockAlignment alignment = DockAlignment::Left;
    int horizontalOffset = 0;
    constexpr bool operator==(const PanelDock&) const = default;
};

struct DockedPanels {
    PanelDock sensor;
    PanelDock playlist;
    PanelDock map;
};

// Sensor at the left, playlist centred, map at the right: at start-up and
// after leaving the maximised layout.
DockedPanels LayoutSizeDocking(const MainSkinRects& skin);
// Sensor, playlist and map side by side from the left; the map takes the
// rest of the frame's width.
DockedPanels MaximisedDocking(const MainSkinRects& skin, const Rect& frame);

}  // namespace lkv::view
