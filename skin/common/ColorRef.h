// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A colour as the skin's layouts and the graph's series give it: red in the
// low byte, then green, then blue.

#include <QColor>

#include <cstdint>

namespace lkv {

using ColorRef = std::uint32_t;

constexpr ColorRef MakeColorRef(int r, int g, int b) {
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}

inline QColor ToQColor(ColorRef c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace lkv
