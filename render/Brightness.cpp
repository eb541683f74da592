// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Brightness.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lkv {

// Adds a brightness offset through a 256-entry table, so the clamping is worked out once per value
// and not once per pixel byte. The image function runs the copy over each scan line, leaving out
// row padding.
void CopyWithBrightness(std::uint8_t* dst, const std::uint8_t* src, std::size_t bytes, int brightness) {
    if (brightness == 0) {
        std::memcpy(dst, src, bytes);
        return;
    }
    std::array<std::uint8_t, 256> table;
    // With brightness 40, 230 becomes 255; with -40, 30 becomes 0.
    for (int v = 0; v < 256; ++v) table[v] = std::uint8_t(std::clamp(v + brightness, 0, 255));
    std::size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        dst[i] = table[src[i]];
        dst[i + 1] = table[src[i + 1]];
        dst[i + 2] = table[src[i + 2]];
        dst[i + 3] = src[i + 3];
    }
    // One to three bytes may remain after the last whole pixel.
    std::memcpy(dst + i, src + i, bytes - i);
}

QImage Brightened(const QImage& picture, int brightness) {
    if (brightness == 0 || picture.isNull()) return picture;
    QImage brightened(picture.size(), picture.format());
    const std::size_t rowBytes = std::size_t(picture.width()) * std::size_t(picture.depth() / 8);
    for (int y = 0; y < picture.height(); ++y)
        CopyWithBrightness(brightened.scanLine(y), picture.constScanLine(y), rowBytes, brightness);
    return brightened;
}

}  // namespace lkv
