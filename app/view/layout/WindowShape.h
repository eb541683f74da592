// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's minimum size and its rounded-corner shape.

#include <optional>
#include <vector>

#include "app/view/layout/Geometry.h"

namespace lkv::view {

// Until the skin layout is known.
inline constexpr Size kInitialMinimumSize{974, 590};
// Screens at most this tall get the short minimum height.
inline constexpr int kSmallScreenHeight = 768;
inline constexpr int kSmallScreenMinimumHeight = 540;

// layoutSize: the skin's main window size once it is known.
Size MinimumSize(std::optional<Size> layoutSize, int primaryScreenHeight);

// The window's visible area as rectangles in window coordinates whose union
// is the window with its four corners rounded; nothing (no mask at all)
// while the system has maximised the window.
std::optional<std::vector<Rect>> CornerMask(Size window, bool maximisedBySystem);

}  // namespace lkv::view
