// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph's three numeric read-outs: X, Y and Z in green, red and blue,
// "%.2f", each at the top-left corner of its rectangle. Drawn by the graph
// itself or, when the rectangles lie outside it, by the window holding it.

#include <QColor>
#include <QString>

#include <array>

#include "skin/common/Rect.h"

class QPainter;

namespace lkv {

QString ReadoutText(float value);

// WCAG's contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
inline constexpr double kReadoutContrast = 4.5;

// The axis colour as its read-out shows it on `background`: mixed towards
// white (black on a light background) only as far as a contrast of
// kReadoutContrast needs, so that pure blue on near-black becomes a readable
// light blue and every read-out keeps its axis's hue.
QColor ReadoutColour(const QColor& axis, const QColor& background);

// Rectangles are in the painter's coordinates; `background` is what the
// texts are drawn on.
void DrawReadouts(QPainter& painter, const std::array<Rect, 3>& rects, const std::array<float, 3>& values,
                  const QColor& background);

}  // namespace lkv
