// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Docking arithmetic of the panels under the main frame, free of windows.
// T is the target's (frame's) screen rectangle, the panel's rectangle is in
// screen coordinates too; layoutWidth is the main window's layout width.

#include <optional>

#include "skin/common/Rect.h"

namespace lkv::dock {

inline constexpr int kSnapDistance = 10;
inline constexpr int kSnapColumn = 264;  // extra snap columns from the right edge

enum Alignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

struct Point {
    int x = 0, y = 0;
    constexpr bool operator==(const Point&) const = default;
};

int AlignedX(const Rect& T, int width, int alignment);

// Where Place puts a panel of that size: hidden behind the target's bottom.
Point PlacePosition(const Rect& T, int width, int height, int alignment, int horizontalOffset);
// Where an immediate SlideIn puts it: flush below the target.
Point SlideInPosition(const Rect& T, int width, int alignment, int horizontalOffset);
// Where an attached panel goes when the target moves or resizes. The
// horizontal offset is part of the docked place, as Place and SlideIn use it:
// a panel docked beside another keeps that place when the target moves.
Point FollowPosition(const Rect& T, int width, int alignment, int anchorOffset, int horizontalOffset = 0);

bool IsAttached(const Rect& T, const Rect& panel);
// x at which a detached panel re-attaches, or nothing when it is too far.
std::optional<int> ReattachX(const Rect& T, const Rect& panel, int layoutWidth);
// The panel's distance from its docked place (aligned x plus the offset).
int AnchorOffset(const Rect& T, const Rect& panel, int alignment, int horizontalOffset = 0);

// The position a drag proposes, snapped to the target's edges and columns.
Point SnapWhileDragging(const Rect& T, const Rect& proposed, int layoutWidth);

}  // namespace lkv::dock
