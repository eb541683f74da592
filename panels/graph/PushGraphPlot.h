// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plot arithmetic of the push graph, free of any window: clamping of pushed
// values and the polyline of one series, at most one point per pixel column.

#include <QPoint>

#include <vector>

#include "skin/common/ColorRef.h"
#include "skin/common/Rect.h"

namespace lkv {

struct PushGraphLine {
    ColorRef colour = 0;
    unsigned lineId = 0;
    bool barStyle = false;
    std::vector<int> magnitudes;
};

struct PlotScale {
    int peekTop = 100;
    int peekBottom = 0;
    int valueOffset = 0;

    // The value stored for a push.
    int Stored(int value) const;
    // y of a stored value inside plot P.
    int Y(const Rect& P, int value) const;
};

// Value j of a series brought to n values: an empty series holds peek
// bottom, a shorter one repeats its last value.
int PaddedValue(const std::vector<int>& values, std::size_t j, int peekBottom);

// The points of one series over n values (n = the longest series): the move
// point, then one point for the first value landing in each new column.
std::vector<QPoint> SeriesPolyline(const std::vector<int>& values, std::size_t n, const Rect& plot,
                                   const PlotScale& scale);

// lParam of the seek message for a click at x: ten-thousandths of the width.
int SeekFraction(int x, const Rect& plot);

}  // namespace lkv
