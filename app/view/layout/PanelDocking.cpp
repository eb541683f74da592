// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/PanelDocking.h"

#include <algorithm>

namespace lkv::view {

// Derives the panels' alignments, offsets and placing rectangles from the skin. The layout size
// uses the skin rectangles as they are, while the maximised layout recomputes the map's right edge
// from the frame's width.
DockedPanels LayoutSizeDocking(const MainSkinRects& skin) {
    return {
        .sensor = {skin.sensorPanel, DockAlignment::Left, 0},
        .playlist = {skin.playlistPanel, DockAlignment::Centre, 0},
        .map = {skin.mapPanel, DockAlignment::Right, 0},
    };
}

DockedPanels MaximisedDocking(const MainSkinRects& skin, const Rect& frame) {
    const Rect& S = skin.sensorPanel;
    const Rect& P = skin.playlistPanel;
    const Rect& M = skin.mapPanel;
    // Never a negative width on a frame narrower than the two other panels.
    const int mapRight = std::max(M.left, frame.width() - P.right - S.right);
    // With S.right 250, P.right 400 and a frame 1200 wide, the playlist is offset by 250 and the
    // map's right edge is 550.
    return {
        .sensor = {S, DockAlignment::Left, 0},
        .playlist = {P, DockAlignment::Left, S.right},
        .map = {{M.left, M.top, mapRight, M.bottom}, DockAlignment::Right, 0},
    };
}

}  // namespace lkv::view
