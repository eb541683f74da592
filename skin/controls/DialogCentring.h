#pragma once
// The point every dialog centres itself on: (left + right) and (top + bottom
// + the docked band) of the main view, set by the main view before it shows
// a dialog. Until then dialogs centre on the primary screen's work area.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lkv {

void SetDialogCentringReference(int horizontal, int vertical);
// From the rectangle of the main view and the height of the band of docked
// panels below it.
void SetDialogCentringReference(const QRect& view, int bandHeight);
// Where a dialog of the given size goes; kept inside the work area so that
// its title is always reachable.
QPoint CentredDialogPosition(QSize dialog, const QRect& workArea);

}  // namespace lkv
