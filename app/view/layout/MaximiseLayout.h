// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own maximise: the work area less a band for the docked
// panels, and back to exactly the rectangle it left.

#include "app/view/layout/PanelDocking.h"

namespace lkv::view {

// Height kept free under the maximised main window for the docked panels.
inline constexpr int kDockBand = 178;

class MaximiseLayout {
  public:
    struct Step {
        Rect frame;  // where the main window goes
        DockedPanels panels;
    };

    // current: the main window's rectangle now; workArea: the work area of
    // the monitor nearest to it; minimum: the main window's minimum size.
    Step Toggle(const MainSkinRects& skin, const Rect& current, const Rect& workArea, Size minimum);

    bool maximised() const { return maximised_; }

  private:
    bool maximised_ = false;
    Rect restore_;
};

}  // namespace lkv::view
