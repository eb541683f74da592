#pragma once
// The graph's three numeric read-outs: X, Y and Z in green, red and blue,
// "%.2f", each at the top-left corner of its rectangle. Drawn by the graph
// itself or, when the rectangles lie outside it, by the window holding it.

#include <QString>

#include <array>

#include "skin/common/Rect.h"

class QPainter;

namespace lkv {

QString ReadoutText(float value);

// Rectangles are in the painter's coordinates.
void DrawReadouts(QPainter& painter, const std::array<Rect, 3>& rects, const std::array<float, 3>& values);

}  // namespace lkv
