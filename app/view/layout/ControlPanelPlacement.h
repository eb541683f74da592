// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the full-screen control panel sits and when it shows or hides.

#include <optional>

#include "app/view/layout/Geometry.h"

namespace lkv::view {

// The bottom band of the full-screen monitor that reveals the panel and
// keeps it shown.
inline constexpr int kControlPanelRevealBand = 70;
// The panel hides at a timer tick this long after it was shown, or after
// the last mouse move or command on it, unless the cursor is in the band.
inline constexpr int kControlPanelHideMs = 5000;

// Where the panel is built, before any full screen: centred at the bottom
// of the primary screen.
Point ControlPanelStartOrigin(Size panel, Size primaryScreen);
// Where it goes when full screen starts on monitor.
Rect ControlPanelFullScreenRect(Size panel, const Rect& monitor);

// A mouse move at clientY in a video window showing windowSlot; fullScreenSlot
// is the slot shown full screen, if any.
bool RevealsControlPanel(std::optional<int> fullScreenSlot, int windowSlot, int clientY, int monitorHeight);
// A hide-timer tick with the cursor at screen row cursorY.
bool HidesControlPanel(int cursorY, const Rect& monitor);

}  // namespace lkv::view
