// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/FrameHitTest.h"

namespace lkv {

int FrameHitTest(int x, int y, int w, int h, unsigned mask) {
    if (x < 0 || y < 0 || x >= w || y >= h) return kHitNowhere;
    const bool L = mask & kFrameLeft, R = mask & kFrameRight, T = mask & kFrameTop, B = mask & kFrameBottom;
    // Each band is five pixels deep: with w = 100, left is 0..4 and right is 95..99. When the
    // bands overlap in a very small static, left and top are tested first.
    const bool left = x <= 4, right = x >= w - 5, top = y <= 4, bottom = y >= h - 5;
    if (left && top) {
        if (L && T) return kHitTopLeft;
        if (L) return kHitLeft;
        if (T) return kHitTop;
    } else if (right && top) {
        if (R && T) return kHitTopRight;
        if (R) return kHitRight;
        if (T) return kHitTop;
    } else if (left && bottom) {
        if (L && B) return kHitBottomLeft;
        if (L) return kHitLeft;
        if (B) return kHitBottom;
    } else if (right && bottom) {
        if (R && B) return kHitBottomRight;
        if (R) return kHitRight;
        if (B) return kHitBottom;
    }
    // Corners with at least one enabled edge have returned by now. A corner with neither edge
    // enabled falls through to these tests and ends as client area.
    if (x <= 4) return L ? kHitLeft : kHitClient;
    if (w - 5 < x && x < w) return R ? kHitRight : kHitClient;
    if (y <= 4) return T ? kHitTop : kHitClient;
    if (h - 5 < y && y < h && B) return kHitBottom;
    return kHitClient;
}

}  // namespace lkv
