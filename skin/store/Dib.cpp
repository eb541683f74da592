// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/store/Dib.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

namespace lkv {

namespace {

constexpr std::int64_t kMaxSide = 8192;

// Reads low byte first at any alignment; the caller must make sure that four bytes exist at the
// offset.
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
    return std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) | (std::uint32_t(d[at + 2]) << 16) |
           (std::uint32_t(d[at + 3]) << 24);
}
std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
void Put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<QImage> DecodeDib(std::span<const std::uint8_t> dib, int* bitCount) {
    // Forty bytes cover the fixed offsets read below, the last of which ends at 36.
    if (dib.size() < 40) return std::nullopt;
    const std::uint32_t headerSize = U32(dib, 0);
    if (headerSize < 40 || headerSize > dib.size()) return std::nullopt;
    // Sizes are widened to 64 bits so the products below cannot overflow. A negative height marks
    // rows stored top-down; only its magnitude matters here.
    const std::int64_t width = static_cast<std::int32_t>(U32(dib, 4));
    const std::int64_t height = std::llabs(static_cast<std::int32_t>(U32(dib, 8)));
    const std::uint16_t planes = U16(dib, 12);
    const std::uint16_t bits = U16(dib, 14);
    const std::uint32_t compression = U32(dib, 16);
    const std::uint32_t colorsUsed = U32(dib, 32);
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || planes != 1) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return std::nullopt;
    // A count of 0 means the full palette for the depth: 256 entries at 8 bits.
    std::uint64_t palette = colorsUsed;
    if (bits <= 8 && palette == 0) palette = 1u << bits;
    if (palette > 256) return std::nullopt;
    // With a 40-byte header the three colour masks follow it as 12 extra bytes.
    const std::uint64_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    const std::uint64_t pixelsAt = headerSize + masks + palette * 4;
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, stored in 16 bytes.
    const std::uint64_t rowBytes = ((width * bits + 31) / 32) * 4;
    // The first test keeps the subtraction in the second from wrapping.
    if (pixelsAt > dib.size() || rowBytes * height > dib.size() - pixelsAt) return std::nullopt;

    // Qt reads bitmap files: put the file header in front.
    QByteArray file;
    file.reserve(static_cast<qsizetype>(14 + dib.size()));
    file.append("BM", 2);
    Put32(file, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(file, 0);
    // The offset counts from the start of the file: 40 + 1024 palette bytes + 14 = 1078 for a full
    // 8-bit palette.
    Put32(file, static_cast<std::uint32_t>(14 + pixelsAt));
    file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    QImage image;
    if (!image.loadFromData(file, "BMP") || image.isNull()) return std::nullopt;
    if (bitCount) *bitCount = bits;
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace lkv
