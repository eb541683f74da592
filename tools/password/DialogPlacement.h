#pragma once
// Where a top-level dialog goes when nothing else is placed yet: centred on a
// screen's work area, halves rounded down, and moved back so that it lies
// wholly inside it (the top-left corner wins when it is larger).

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lkv {

QPoint CentreOnWorkArea(QSize size, const QRect& workArea);

// The primary screen's work area; empty without a screen.
QRect PrimaryWorkArea();

}  // namespace lkv
