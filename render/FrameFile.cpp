#include "render/FrameFile.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace lkv {

std::string FrameFileFormat(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    if (ext.size() < 2) return {};
    ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        if (format.toLower().toStdString() == ext) return ext;
    return {};
}

FrameFileResult SaveFrameFile(const std::filesystem::path& path, const GrabbedPicture& picture, bool replaceExisting) {
    if (picture.width <= 0 || picture.height <= 0 || picture.pitch < picture.width * 4 ||
        picture.pixels.size() < std::size_t(picture.pitch) * std::size_t(picture.height))
        return FrameFileResult::kNoPicture;
    const std::string format = FrameFileFormat(path);
    if (format.empty()) return FrameFileResult::kUnknownFormat;
    std::error_code ec;
    if (!replaceExisting && std::filesystem::exists(path, ec)) return FrameFileResult::kExists;

    // The surfaces carry opaque pixels; writers get them without alpha.
    const QImage image(picture.pixels.data(), picture.width, picture.height, picture.pitch, QImage::Format_RGB32);
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly)) return FrameFileResult::kWriteFailed;
    QImageWriter writer(&file, QByteArray::fromStdString(format));
    if (!writer.write(image)) {
        file.cancelWriting();
        return FrameFileResult::kWriteFailed;
    }
    return file.commit() ? FrameFileResult::kSaved : FrameFileResult::kWriteFailed;
}

}  // namespace lkv
