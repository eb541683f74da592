// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/graph/PushGraphPlot.h"

#include <algorithm>

namespace lkv {

// Maps pushed values to plot coordinates. Stored clamps a value between the two peeks, in either
// order, and rebases it on peekBottom; Y scales such a rebased value to a pixel row.
// SeriesPolyline draws a series through PaddedValue and Y, and SeekFraction goes the other way,
// from a click to a position.
int PlotScale::Stored(int value) const {
    const int clamped = std::clamp(value, std::min(peekBottom, peekTop), std::max(peekBottom, peekTop));
    return clamped - peekBottom + valueOffset;
}

int PlotScale::Y(const Rect& P, int value) const {
    const long long range = static_cast<long long>(peekTop) - peekBottom;
    // Equal peeks would divide by zero below.
    if (range == 0) return P.bottom;
    // In 64 bits: sensor values near 8,000,000 times a tall plot overflow int.
    return static_cast<int>(P.bottom - static_cast<long long>(P.height()) * value / range);
}

int PaddedValue(const std::vector<int>& values, std::size_t j, int peekBottom) {
    if (values.empty()) return peekBottom;
    return j < values.size() ? values[j] : values.back();
}

std::vector<QPoint> SeriesPolyline(const std::vector<int>& values, std::size_t n, const Rect& plot,
                                   const PlotScale& scale) {
    std::vector<QPoint> points;
    if (n == 0) return points;
    const int W = plot.width();
    points.reserve(std::min<std::size_t>(n, static_cast<std::size_t>(std::max(W, 0))) + 1);
    const int first = PaddedValue(values, 0, scale.peekBottom);
    points.emplace_back(plot.left, n == 1 ? plot.height() : scale.Y(plot, first));
    int previousX = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // With W = 100 and n = 400, values 0 to 3 fall in column 0, which the move point already
        // covers, and value 4 opens column 1.
        const int x = static_cast<int>(static_cast<double>(W) * static_cast<double>(j) / static_cast<double>(n));
        if (x == previousX) continue;
        previousX = x;
        points.emplace_back(plot.left + x, scale.Y(plot, PaddedValue(values, j, scale.peekBottom)));
    }
    return points;
}

int SeekFraction(int x, const Rect& plot) {
    if (plot.width() <= 0) return 0;
    // A click 50 pixels into a width of 200 gives 2500; x outside the plot is not clamped.
    return static_cast<int>(static_cast<long long>(x - plot.left) * 10000 / plot.width());
}

}  // namespace lkv
