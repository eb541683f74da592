#pragma once
// One picture of the skin. The store owns it; controls borrow the shared
// handle and never change it. Magenta (255, 0, 255) marks transparency: the
// keyed copy, made once, has those pixels fully transparent.

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace lkv {

inline constexpr QRgb kTransparentKey = 0xFFFF00FFu;  // qRgb(255, 0, 255)

class SkinBitmap {
public:
    SkinBitmap(std::uint16_t number, QImage image, int bitCount = 24);

    std::uint16_t Number() const { return number_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    int BitCount() const { return bitCount_; }
    // The picture as stored (RGB32), key colour included.
    const QImage& Image() const { return image_; }
    // ARGB32 premultiplied, key colour transparent.
    const QImage& Keyed() const { return keyed_; }

private:
    std::uint16_t number_;
    QImage image_;
    QImage keyed_;
    int bitCount_;
};

using SkinImage = std::shared_ptr<const SkinBitmap>;

// Decodes a bitmap resource (a BITMAPINFOHEADER and its pixels, without the
// file header). Refuses headers whose sizes do not fit the data, and pictures
// larger than 8192 pixels on a side.
std::optional<QImage> DecodeDib(std::span<const std::uint8_t> dib, int* bitCount = nullptr);

}  // namespace lkv
