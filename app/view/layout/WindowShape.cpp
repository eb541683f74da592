// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/WindowShape.h"

#include <algorithm>
#include <array>

namespace lkv::view {
namespace {

// Pixels cut at each end of the outermost rows, from the edge inwards.
constexpr std::array<int, 5> kCornerNotch = {5, 3, 2, 1, 1};

int NotchFromEdge(int row) { return row < static_cast<int>(kCornerNotch.size()) ? kCornerNotch[row] : 0; }

}  // namespace

Size MinimumSize(std::optional<Size> layoutSize, int primaryScreenHeight) {
    Size minimum = layoutSize.value_or(kInitialMinimumSize);
    if (primaryScreenHeight <= kSmallScreenHeight) minimum.height = kSmallScreenMinimumHeight;
    return minimum;
}

std::optional<std::vector<Rect>> CornerMask(Size window, bool maximisedBySystem) {
    if (maximisedBySystem) return std::nullopt;
    const int w = window.width;
    const int h = window.height;
    std::vector<Rect> rows;
    // Rows with the same inset are merged; on a window shorter than two
    // corners the deeper of the top and bottom notch wins.
    int bandTop = 0;
    int bandInset = -1;
    const auto closeBand = [&](int end) {
        if (bandInset >= 0 && end > bandTop && w - 2 * bandInset > 0)
            rows.push_back({bandInset, bandTop, w - bandInset, end});
    };
    for (int y = 0; y < h; ++y) {
        const int inset = std::max(NotchFromEdge(y), NotchFromEdge(h - 1 - y));
        if (inset != bandInset) {
            closeBand(y);
            bandTop = y;
            bandInset = inset;
        }
    }
    closeBand(h);
    return rows;
}

}  // namespace lkv::view
