// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One picture of the skin, as the store hands it out and the controls borrow
// it: a shared handle to the opaque image and, made once per picture, the same
// image with every magenta pixel transparent. Copies share one picture.

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <memory>

namespace lkv {

// The colour that marks transparency in every skin picture.
inline constexpr QRgb kMagentaKey = 0xFFFF00FF;  // RGB(255, 0, 255), opaque

class SkinPicture {
  public:
    SkinPicture() = default;
    // number is the module's bitmap number (0 for pictures made in code),
    // bitCount the bits per pixel it was stored with.
    explicit SkinPicture(const QImage& image, std::uint16_t number = 0, int bitCount = 24);

    bool isNull() const { return !data_; }
    explicit operator bool() const { return !isNull(); }
    int width() const;
    int height() const;
    std::uint16_t number() const;
    int bitCount() const;
    // Copies share one picture, like borrowed handles.
    bool sameAs(const SkinPicture& other) const { return data_ == other.data_; }

    const QImage& opaque() const;  // Format_RGB32, key colour included
    const QImage& keyed() const;   // ARGB32 premultiplied, magenta cleared

    // Keyed with another colour (rare; made on every call).
    QImage keyedWith(QRgb key) const;

  private:
    struct Data {
        QImage opaque;
        QImage keyed;
        std::uint16_t number = 0;
        int bitCount = 24;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace lkv
