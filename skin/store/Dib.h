// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bitmap resources of the module, as the skin store reads them.

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>

namespace lkv {

// Decodes a bitmap resource (a BITMAPINFOHEADER and its pixels, without the
// file header). Refuses headers whose sizes do not fit the data, and pictures
// larger than 8192 pixels on a side.
std::optional<QImage> DecodeDib(std::span<const std::uint8_t> dib, int* bitCount = nullptr);

}  // namespace lkv
