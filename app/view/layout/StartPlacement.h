// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main window and the dialogs go: the first placement of the main
// window and the reference point every dialog centres itself on.

#include <span>

#include "app/view/layout/Geometry.h"

namespace lkv::view {

// Room kept under the main window and its map panel when it is centred.
inline constexpr int kStartBottomMargin = 40;
// Stands in for a docked panel's height in the reference set at start-up.
inline constexpr int kStartPanelAllowance = 20;

struct StartPlacement {
    Rect frame;
    Size minimum;
};

// layout: the skin's main window size; screen: the primary screen; workArea:
// its work area, whose top the window never starts above.
StartPlacement PlaceAtStart(Size layout, Size screen, const Rect& workArea, int mapPanelHeight);

// Twice the point a dialog centres on: H = left + right, V = top + bottom
// plus the height of the docked panel under the main view.
struct CentringReference {
    int h = 0;
    int v = 0;
    constexpr bool operator==(const CentringReference&) const = default;
};

// view: the main view's screen rectangle; visiblePanels: the screen
// rectangles of the visible map and G-sensor panels. The tallest one whose
// top touches the view's bottom counts.
CentringReference CentringReferenceFor(const Rect& view, std::span<const Rect> visiblePanels);
// The reference set at the end of start-up, before any panel has slid in.
CentringReference StartCentringReference(const Rect& view);

Point CentredDialogOrigin(CentringReference reference, Size dialog);
// The password dialog comes before the main window is placed: it centres on
// the work area and never starts above its top.
Point PasswordDialogOrigin(const Rect& workArea, Size dialog);

}  // namespace lkv::view
