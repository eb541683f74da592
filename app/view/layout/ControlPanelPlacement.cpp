// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/ControlPanelPlacement.h"

namespace lkv::view {

// Places the full-screen control panel and decides when the pointer shows or hides it. Both tests
// split at one row: on a monitor 1080 high with a band of 70, row 1010 reveals and row 1009 hides.
Point ControlPanelStartOrigin(Size panel, Size primaryScreen) {
    return {(primaryScreen.width - panel.width) / 2, primaryScreen.height - panel.height};
}

Rect ControlPanelFullScreenRect(Size panel, const Rect& monitor) {
    return RectAt({monitor.left + (monitor.width() - panel.width) / 2, monitor.top + monitor.height() - panel.height},
                  panel);
}

bool RevealsControlPanel(std::optional<int> fullScreenSlot, int windowSlot, int clientY, int monitorHeight) {
    // An empty fullScreenSlot equals no slot number, so nothing is revealed outside full screen.
    return fullScreenSlot == windowSlot && clientY >= monitorHeight - kControlPanelRevealBand;
}

bool HidesControlPanel(int cursorY, const Rect& monitor) {
    return cursorY - monitor.top < monitor.height() - kControlPanelRevealBand;
}

}  // namespace lkv::view
