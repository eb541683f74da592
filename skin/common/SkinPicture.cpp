// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/common/SkinPicture.h"

namespace lkv {
namespace {

QImage KeyOut(const QImage& opaque, QRgb key) {
    QImage keyed = opaque.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to 255 on both sides, so only the colour counts: key 0x00FF00FF matches
    // pixel 0xFFFF00FF.
    const QRgb k = key | 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] | 0xFF000000u) == k) line[x] = 0;
    }
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Static because opaque() and keyed() return references, which must outlive the call.
const QImage& NullImage() {
    static const QImage null;
    return null;
}

}  // namespace

SkinPicture::SkinPicture(const QImage& image, std::uint16_t number, int bitCount) {
    if (image.isNull()) return;
    auto data = std::make_shared<Data>();
    data->opaque = image.convertToFormat(QImage::Format_RGB32);
    data->keyed = KeyOut(data->opaque, kMagentaKey);
    data->number = number;
    data->bitCount = bitCount;
    data_ = std::move(data);
}

int SkinPicture::width() const { return data_ ? data_->opaque.width() : 0; }
int SkinPicture::height() const { return data_ ? data_->opaque.height() : 0; }
std::uint16_t SkinPicture::number() const { return data_ ? data_->number : 0; }
int SkinPicture::bitCount() const { return data_ ? data_->bitCount : 0; }
const QImage& SkinPicture::opaque() const { return data_ ? data_->opaque : NullImage(); }
const QImage& SkinPicture::keyed() const { return data_ ? data_->keyed : NullImage(); }

QImage SkinPicture::keyedWith(QRgb key) const {
    if (!data_) return {};
    if ((key | 0xFF000000u) == kMagentaKey) return data_->keyed;
    return KeyOut(data_->opaque, key);
}

}  // namespace lkv
