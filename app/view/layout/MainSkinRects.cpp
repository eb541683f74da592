// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/MainSkinRects.h"

namespace lkv::view {

// Collects the skin rectangles through the lookup function into one structure that is returned by
// value. Bars, borders and panels are looked up with parent 0, controls with the bar their rule
// names as parent.
MainSkinRects ReadMainSkinRects(const SkinRectLookup& rectOf) {
    const auto whole = [&](SkinId id) { return rectOf(id, 0); };
    MainSkinRects s;
    s.mainWindow = whole(skin::kMainWindow);
    s.videoArea = whole(skin::kVideoArea);
    s.backdropArea = whole(skin::kBackdropArea);
    s.titleBar = whole(skin::kTitleBar);
    s.leftBorder = whole(skin::kLeftBorder);
    s.rightBorderUpper = whole(skin::kRightBorderUpper);
    s.rightBorderLower = whole(skin::kRightBorderLower);
    s.rightEdgeStrip = whole(skin::kRightEdgeStrip);
    s.controlBar = whole(skin::kControlBar);
    // Only controls listed in kControlRules are filled in; Relayout walks the same table to place
    // them.
    for (const ControlRule& rule : kControlRules)
        s.controls[IndexOf(rule.control)] = rectOf(rule.skinId, BarSkinId(rule.bar));
    s.sensorPanel = whole(skin::kSensorPanel);
    s.mapPanel = whole(skin::kMapPanel);
    s.playlistPanel = whole(skin::kPlaylistPanel);
    s.controlPanel = whole(skin::kControlPanel);
    return s;
}

}  // namespace lkv::view
