// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/FrameFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lkv {

// Encodes a grabbed picture in the format named by the path's extension and puts it on disk by one
// of two routes. Picture and format are checked before a file is touched. A file that must be new
// is encoded in memory and then created exclusively; a replacing save writes through QSaveFile,
// which swaps the result in on commit.
std::string FrameFileFormat(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The extension keeps its dot, so a size below 2 means none at all or a name ending in a dot.
    if (ext.size() < 2) return {};
    ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        if (format.toLower().toStdString() == ext) return ext;
    return {};
}

namespace {

// Writes all of bytes to a file that must not exist yet; the name is taken
// by the open itself, so a file made by someone else meanwhile is never
// replaced. A failure after the open removes what was begun.
FrameFileResult WriteNewFile(const std::filesystem::path& path, const QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? FrameFileResult::kExists : FrameFileResult::kWriteFailed;
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A signal came before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure; retrying it could loop forever.
        ok = n > 0;
        if (ok) data += n, left -= std::size_t(n);
    }
    // Syncing before the close lets a late disk error still count as a failed save.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok ? FrameFileResult::kSaved : FrameFileResult::kWriteFailed;
}

}  // namespace

FrameFileResult SaveFrameFile(const std::filesystem::path& path, const GrabbedPicture& picture, bool replaceExisting) {
    // The QImage below reads this buffer in place, so it must cover every row: 640 × 480 with
    // pitch 2560 needs 1228800 bytes.
    if (picture.width <= 0 || picture.height <= 0 || picture.pitch < picture.width * 4 ||
        picture.pixels.size() < std::size_t(picture.pitch) * std::size_t(picture.height))
        return FrameFileResult::kNoPicture;
    const std::string format = FrameFileFormat(path);
    if (format.empty()) return FrameFileResult::kUnknownFormat;

    // The surfaces carry opaque pixels; writers get them without alpha.
    const QImage image(picture.pixels.data(), picture.width, picture.height, picture.pitch, QImage::Format_RGB32);
    if (!replaceExisting) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, QByteArray::fromStdString(format));
        if (!writer.write(image)) return FrameFileResult::kWriteFailed;
        return WriteNewFile(path, encoded);
    }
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
