// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain points and sizes for the window geometry; rectangles are lkv::Rect
// (right and bottom exclusive).

#include "skin/common/Rect.h"

namespace lkv::view {

struct Point {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const Size&) const = default;
};

constexpr Rect RectAt(Point origin, Size size) {
    return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
}
constexpr Size SizeOf(const Rect& r) { return {r.width(), r.height()}; }
constexpr Point TopLeft(const Rect& r) { return {r.left, r.top}; }
constexpr Rect ShiftedRight(const Rect& r, int dx) { return {r.left + dx, r.top, r.right + dx, r.bottom}; }

}  // namespace lkv::view
