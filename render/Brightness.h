// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The brightness rule: an offset added to the first three bytes of every
// 4-byte pixel, clamped to 0..255; the fourth byte is left alone.

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace lkv {

void CopyWithBrightness(std::uint8_t* dst, const std::uint8_t* src, std::size_t bytes, int brightness);
// picture itself when brightness is 0, else a brightened copy.
QImage Brightened(const QImage& picture, int brightness);

}  // namespace lkv
