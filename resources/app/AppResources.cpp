// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/app/AppResources.h"

#include "resources/app/Version.h"

#include <QFile>

namespace lkv::appres {

namespace {

// A resource that cannot be opened reads as an empty array, the same as an empty file, so
// ProgramString then gives an empty string and ProgramBitmap a null image.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString ProgramString(int id) {
    if (id != kStrStartupServicesFailed) return {};
    return QString::fromUtf8(Read(QStringLiteral(":/lkv/app/string100.txt"))).trimmed();
}

QImage ProgramIcon(int id) {
    if (id != kIconFrame) return {};
    return QImage(QStringLiteral(":/lkv/app/icon128.png"));
}

QImage ProgramBitmap(int id, int* bitCount) {
    if (id != kBitmapMapPlaceholder) return {};
    const QByteArray file = Read(QStringLiteral(":/lkv/app/bitmap329.bmp"));
    // The depth comes from the BMP header, low byte first: bytes 24 and 0 give 24 | 0 << 8 = 24. A
    // shorter file leaves *bitCount as it was.
    if (bitCount && file.size() > 29)
        *bitCount = static_cast<unsigned char>(file[28]) | (static_cast<unsigned char>(file[29]) << 8);
    return QImage::fromData(file, "BMP");
}

QString FileVersion() { return QStringLiteral(LKV_FILE_VERSION); }

}  // namespace lkv::appres
