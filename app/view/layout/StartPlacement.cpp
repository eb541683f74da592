// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/StartPlacement.h"

#include <algorithm>

#include "app/view/layout/WindowShape.h"

namespace lkv::view {

// Computes the main window's first frame and minimum size, and the origins of centred dialogs.
// Dialog centring works in two steps: a reference holds the sums of opposite edges, and
// CentredDialogOrigin subtracts the dialog's size and halves once.
StartPlacement PlaceAtStart(Size layout, Size screen, const Rect& workArea, int mapPanelHeight) {
    Size size = layout;
    const int left = layout.width < screen.width ? (screen.width - layout.width) / 2 : 0;
    // This can be negative: screen height 800, layout 590 and map panel 178 give -4 after the
    // margin of 40 is taken off and the rest halved.
    int top =
        layout.height < screen.height ? (screen.height - layout.height - mapPanelHeight - kStartBottomMargin) / 2 : 0;
    if (screen.height <= kSmallScreenHeight) {
        top = 0;
        size.height = kSmallScreenMinimumHeight;
    }
    // Screens a little taller than the small ones would put the title bar,
    // the only drag handle, above the work area.
    top = std::max(top, workArea.top);
    return {RectAt({left, top}, size), MinimumSize(layout, screen.height)};
}

CentringReference CentringReferenceFor(const Rect& view, std::span<const Rect> visiblePanels) {
    int below = 0;
    // Only an exact match of the edges counts; with no such panel the reference is the view's own
    // centre.
    for (const Rect& panel : visiblePanels)
        if (panel.top == view.bottom) below = std::max(below, panel.height());
    return {view.left + view.right, view.top + view.bottom + below};
}

CentringReference StartCentringReference(const Rect& view) {
    return {view.left + view.right, view.top + view.bottom + kStartPanelAllowance};
}

// For edges 100 and 900 the sum is 1000, so a dialog 300 wide starts at 350 and ends at 650.
Point CentredDialogOrigin(CentringReference reference, Size dialog) {
    return {(reference.h - dialog.width) / 2, (reference.v - dialog.height) / 2};
}

Point PasswordDialogOrigin(const Rect& workArea, Size dialog) {
    Point origin = CentredDialogOrigin({workArea.left + workArea.right, workArea.top + workArea.bottom}, dialog);
    // A dialog taller than the work area would otherwise start above it.
    origin.y = std::max(origin.y, workArea.top);
    return origin;
}

}  // namespace lkv::view
