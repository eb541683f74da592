// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportShot.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstring>

namespace lkv {

// Encodes an image to PNG in memory and copies out the bytes with its pixel size; a null image or
// failed encoding returns early, so dimensions are set only together with bytes.
ReportPicture ReportPictureFromImage(const QImage& image) {
    ReportPicture picture;
    if (image.isNull()) return picture;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return picture;
    picture.encoded.resize(static_cast<std::size_t>(bytes.size()));
    std::memcpy(picture.encoded.data(), bytes.constData(), picture.encoded.size());
    picture.widthPx = image.width();
    picture.heightPx = image.height();
    return picture;
}

}  // namespace lkv
