// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/RasterRenderer.h"

#include <QPainter>

#include "render/Brightness.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lkv {

namespace {

// Keeps two picture surfaces and composes the scene that Present puts out. An upload fills a
// surface and marks it waiting; DisplayPicture presents it and makes it the last shown one, from
// which repeats, replacements and grabs work. CreateVideoSurface has to succeed before uploads are
// accepted. surfaceLock_ guards surfaces and indexes and stays held during Present, so slow work
// there holds up uploads from other threads. Overlays and the output listener have locks of their
// own.
QColor Black() { return QColor::fromRgba(0xFF000000u); }

// Shared by PictureSizeFor and UploadSharedPicture, so a size asked for is also accepted.
constexpr int kMaxPictureSide = 8192;

// Overlays are placed in the 640 × 480 space the engine's surface had,
// whatever size the picture is shown at.
void ToOverlaySpace(QPainter& painter, QSize picture) {
    // On a 1280 × 960 picture both factors are 2, and the point (320, 240) lands on (640, 480).
    painter.scale(picture.width() / 640.0, picture.height() / 480.0);
}

}  // namespace

RasterRenderer::~RasterRenderer() { overlays_.RemoveAll(); }

RenderResult RasterRenderer::Initialize(QWidget*, bool) {
    deviceLost_ = false;
    // Left set, this flag would make each later upload report a lost device.
    forcedLost_ = false;
    return kRenderOk;
}

RenderResult RasterRenderer::CheckFormatConversion(SurfaceFormat format) {
    return format == SurfaceFormat::kBgra32 || format == SurfaceFormat::kRgb565 ? kRenderOk : kRenderNotAvailable;
}

QImage::Format RasterRenderer::ImageFormat() const {
    // CreateVideoSurface admits only two formats, so the other one is kRgb565.
    return format_ == SurfaceFormat::kBgra32 ? QImage::Format_ARGB32 : QImage::Format_RGB16;
}

RenderResult RasterRenderer::CreateVideoSurface(int width, int height, SurfaceFormat format) {
    // Checked before any member changes, so a refused call leaves the present surfaces in place.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || CheckFormatConversion(format) != kRenderOk)
        return kRenderInvalidCall;
    std::lock_guard guard(surfaceLock_);
    width_ = width;
    height_ = height;
    format_ = format;
    for (QImage& surface : surfaces_) {
        surface = QImage(width, height, ImageFormat());
        // QImage is null when its memory could not be had; uploads and DisplayPicture test for
        // that.
        if (surface.isNull()) return kRenderNotAvailable;
        surface.fill(Black());
    }
    source_ = QImage();
    // -1 stands for no picture, so PresentAgain and the grabs do nothing with the new surfaces
    // until one is shown.
    lastShown_ = writeIndex_ = displayIndex_ = -1;
    return kRenderOk;
}

// The caller holds surfaceLock_. deviceLost_ is worked out anew at each upload, so it clears once
// the output is back, unless the loss is forced. A loss is reported ahead of a bad index.
RenderResult RasterRenderer::CheckUpload(int index) {
    const bool lost = forcedLost_ || !OutputAvailable();
    deviceLost_ = lost;
    if (lost) return kRenderDeviceLost;
    if (index < 0 || index > 1) return kRenderInvalidCall;
    return surfaces_[index].isNull() ? kRenderInvalidCall : kRenderOk;
}

RenderResult RasterRenderer::UploadPicture(int index, const std::uint8_t* pixels, const std::uint8_t*,
                                           const std::uint8_t*, int brightness) {
    std::lock_guard guard(surfaceLock_);
    if (const RenderResult checked = CheckUpload(index); checked != kRenderOk) return checked;
    if (!pixels) return kRenderInvalidPointer;
    // Writing detaches the surface from an image that still shares it.
    QImage& surface = surfaces_[index];
    // Source rows are packed while scan lines are padded to 4 bytes: three 16-bit pixels take 6
    // bytes in the source and 8 in the surface. Hence the copy row by row.
    const std::size_t rowBytes = std::size_t(width_) * BytesPerPixel(format_);
    // UploadSharedPicture may have left an image of another size in this slot.
    if (surface.size() != QSize(width_, height_)) surface = QImage(width_, height_, ImageFormat());
    for (int y = 0; y < height_; ++y)
        CopyWithBrightness(surface.scanLine(y), pixels + rowBytes * y, rowBytes, brightness);
    waiting_[index] = true;
    writeIndex_ = index;
    return kRenderOk;
}

RenderResult RasterRenderer::UploadSharedPicture(int index, const QImage& picture, int brightness) {
    std::lock_guard guard(surfaceLock_);
    if (const RenderResult checked = CheckUpload(index); checked != kRenderOk) return checked;
    if (picture.isNull() || picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide ||
        picture.format() != ImageFormat())
        return kRenderInvalidCall;
    surfaces_[index] = Brightened(picture, brightness);
    waiting_[index] = true;
    writeIndex_ = index;
    return kRenderOk;
}

QSize RasterRenderer::PictureSizeFor(QSize shape) const {
    const QSize output = OutputPixels();
    // An empty output is passed on as it is, not raised to 1 × 1.
    if (output.isEmpty()) return output;
    const QSize size = TargetRect(output, shape, GetStretch()).size();
    // Very flat shapes can round to nothing: 1000 × 1 in a 100 × 100 output gives height 0, raised
    // here to 1.
    return size.boundedTo(QSize(kMaxPictureSide, kMaxPictureSide)).expandedTo(QSize(1, 1));
}

void RasterRenderer::SetOutputChangedListener(std::function<void()> listener) {
    std::lock_guard guard(listenerLock_);
    outputChanged_ = std::move(listener);
}

void RasterRenderer::NotifyOutputChanged() {
    std::function<void()> listener;
    {
        std::lock_guard guard(listenerLock_);
        // Calling a copy after the lock is released keeps a long-running listener from blocking
        // SetOutputChangedListener.
        listener = outputChanged_;
    }
    if (listener) listener();
}

bool RasterRenderer::ReplaceShownPicture(const QImage& picture, int brightness) {
    std::lock_guard guard(surfaceLock_);
    // A waiting flag on the last shown surface means an upload has refilled it since, and
    // replacing it would lose that newer picture.
    if (lastShown_ < 0 || waiting_[lastShown_] || picture.isNull() || picture.format() != ImageFormat()) return false;
    if (forcedLost_ || !OutputAvailable()) return false;
    surfaces_[lastShown_] = Brightened(picture, brightness);
    PresentLocked(lastShown_, false);
    return true;
}

bool RasterRenderer::HasShownPicture() const {
    std::lock_guard guard(surfaceLock_);
    return lastShown_ >= 0;
}

RenderResult RasterRenderer::UploadAndDisplay(const std::uint8_t* plane1, const std::uint8_t*, const std::uint8_t*) {
    if (!plane1) return kRenderInvalidPointer;
    if (forcedLost_ || !OutputAvailable()) return kRenderDeviceLost;
    std::lock_guard guard(surfaceLock_);
    if (width_ == 0) return kRenderInvalidCall;
    // This picture bypasses the two surfaces, so lastShown_ and the grabs do not see it, and no
    // overlays are drawn on it.
    source_ = QImage(width_, height_, ImageFormat());
    const std::size_t rowBytes = std::size_t(width_) * BytesPerPixel(format_);
    for (int y = 0; y < height_; ++y) std::memcpy(source_.scanLine(y), plane1 + rowBytes * y, rowBytes);
    Present(source_, true);
    return kRenderOk;
}

// The caller holds surfaceLock_ and has checked the index. Without overlays the surface itself is
// presented, which saves a copy.
void RasterRenderer::PresentLocked(int index, bool newPicture) {
    const QImage& picture = surfaces_[index];
    if (overlays_.Count() == 0) {
        Present(picture, newPicture);
    } else {
        // The result may share the surface's pixels, but painting detaches it, so overlays never
        // get into the surface that GrabPicture reads.
        scene_ = picture.convertToFormat(QImage::Format_ARGB32);
        QPainter painter(&scene_);
        painter.setRenderHint(QPainter::Antialiasing);
        ToOverlaySpace(painter, scene_.size());
        overlays_.DrawAll(painter);
        // The painter must be finished with scene_ before Present reads it.
        painter.end();
        Present(scene_, newPicture);
    }
    // Showing a picture again leaves the waiting flag alone, so a newer upload still counts as not
    // shown.
    if (newPicture) {
        lastShown_ = displayIndex_ = index;
        waiting_[index] = false;
    }
}

RenderResult RasterRenderer::DisplayPicture(int index) {
    if (index < 0 || index > 1) return kRenderInvalidCall;
    std::lock_guard guard(surfaceLock_);
    if (surfaces_[index].isNull()) return kRenderInvalidCall;
    PresentLocked(index, true);
    return kRenderOk;
}

void RasterRenderer::PresentAgain() {
    std::lock_guard guard(surfaceLock_);
    if (lastShown_ < 0) return;
    PresentLocked(lastShown_, false);
}

void RasterRenderer::ResetPictureIndexes() {
    std::lock_guard guard(surfaceLock_);
    // The surfaces keep their pixels, so DisplayPicture can still show either one.
    lastShown_ = writeIndex_ = displayIndex_ = -1;
    waiting_[0] = waiting_[1] = false;
}

void RasterRenderer::Blank() {
    std::lock_guard guard(surfaceLock_);
    lastShown_ = writeIndex_ = displayIndex_ = -1;
    waiting_[0] = waiting_[1] = false;
    if (surfaces_[0].isNull()) return;
    // fill detaches first, so an image shared through UploadSharedPicture is not blackened for its
    // other holders.
    for (QImage& surface : surfaces_) surface.fill(Black());
    Present(surfaces_[0], false);
}

int RasterRenderer::LastShownIndex() const {
    std::lock_guard guard(surfaceLock_);
    return lastShown_;
}

// The caller's copy of a 32-bit picture, rows packed.
void RasterRenderer::CopyOut(const QImage& picture, GrabbedPicture& out) {
    out.width = picture.width();
    out.height = picture.height();
    out.pitch = out.width * 4;
    out.pixels.resize(std::size_t(out.pitch) * out.height);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + std::size_t(out.pitch) * y, picture.constScanLine(y), out.pitch);
}

RenderResult RasterRenderer::GrabPicture(GrabbedPicture& out) {
    std::lock_guard guard(surfaceLock_);
    if (lastShown_ < 0) return kRenderNoPicture;
    // Brings 16-bit surfaces to the four bytes per pixel that CopyOut counts on.
    CopyOut(surfaces_[lastShown_].convertToFormat(QImage::Format_ARGB32), out);
    return kRenderOk;
}

RenderResult RasterRenderer::CaptureRenderTarget(GrabbedPicture& out) {
    std::lock_guard guard(surfaceLock_);
    if (lastShown_ < 0) return kRenderNoPicture;
    QImage picture = surfaces_[lastShown_].convertToFormat(QImage::Format_ARGB32);
    // Overlays are drawn from the store as it is now, onto a detached copy. The inner scope ends
    // the painter before the pixels are copied out.
    if (overlays_.Count() != 0) {
        QPainter painter(&picture);
        ToOverlaySpace(painter, picture.size());
        overlays_.DrawAll(painter);
    }
    CopyOut(picture, out);
    return kRenderOk;
}

QRect RasterRenderer::TargetRect(QSize client, QSize video, bool stretch) {
    // An empty video would lead to a division by zero below.
    if (stretch || video.isEmpty() || client.isEmpty()) return QRect(QPoint(0, 0), client);
    // Comparing cross products avoids fractions, and 64 bits keep them from overflowing. Client
    // 1920 × 1080 with video 640 × 480 gives 921600 against 691200, so the width is 691200 / 480 =
    // 1440 with 240 free on each side.
    const qint64 byWidth = qint64(client.width()) * video.height();
    const qint64 byHeight = qint64(client.height()) * video.width();
    if (byWidth > byHeight) {  // client wider than the video: pillarbox
        const int w = int(byHeight / video.height());
        return QRect((client.width() - w) / 2, 0, w, client.height());
    }
    // Equal shapes come here too and fill the client exactly.
    const int h = int(byWidth / video.width());
    return QRect(0, (client.height() - h) / 2, client.width(), h);
}

int RasterRenderer::AddLine(std::uint16_t id, int x1, int y1, int x2, int y2, int width, std::uint32_t colour,
                            std::uint8_t alpha) {
    // Reusing an id replaces the earlier overlay, whatever its kind.
    overlays_.Put(id, std::make_unique<LineOverlay>(x1, y1, x2, y2, width, colour, alpha));
    return 0;
}

int RasterRenderer::AddRectangle(std::uint16_t id, int left, int top, int right, int bottom, int width,
                                 std::uint32_t colour, std::uint8_t alpha) {
    overlays_.Put(id, std::make_unique<RectangleOverlay>(left, top, right, bottom, width, colour, alpha));
    return 0;
}

int RasterRenderer::AddPolygon(std::uint16_t id, std::span<const OverlayPoint> points, int width, std::uint32_t colour,
                               std::uint8_t alpha) {
    QPolygon polygon;
    for (const OverlayPoint& p : points) polygon.append(QPoint(p.x, p.y));
    overlays_.Put(id, std::make_unique<PolygonOverlay>(polygon, width, colour, alpha));
    return 0;
}

int RasterRenderer::AddText(std::uint16_t id, const std::u16string (&texts)[2], const OverlayRect (&rects)[2],
                            int fontHeight, const std::u16string& faceName, std::uint32_t colour, std::uint8_t alpha) {
    const QString qtexts[2] = {QString::fromStdU16String(texts[0]), QString::fromStdU16String(texts[1])};
    // right and bottom are exclusive, while this QRect constructor includes both corners: left 10
    // and right 110 give a width of 100.
    const QRect qrects[2] = {
        QRect(QPoint(rects[0].left, rects[0].top), QPoint(rects[0].right - 1, rects[0].bottom - 1)),
        QRect(QPoint(rects[1].left, rects[1].top), QPoint(rects[1].right - 1, rects[1].bottom - 1))};
    overlays_.Put(id, std::make_unique<TextOverlay>(qtexts, qrects, fontHeight, QString::fromStdU16String(faceName),
                                                    colour, alpha));
    return 0;
}

int RasterRenderer::AddBitmap(std::uint16_t id, int width, int height, std::span<const std::uint8_t> pixels,
                              std::uint8_t alpha, int x, int y) {
    // A bad size or too few bytes also returns 0, and an overlay already under this id stays.
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height) * 4) return 0;
    // The pixels are copied, so the caller's span need not outlive the call.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), pixels.data() + std::size_t(row) * width * 4, std::size_t(width) * 4);
    overlays_.Put(id, std::make_unique<BitmapOverlay>(std::move(image), alpha, x, y));
    return 0;
}

int RasterRenderer::RemoveOverlay(std::uint16_t id) {
    overlays_.Remove(id);
    return 0;
}

int RasterRenderer::RemoveAllOverlays() {
    overlays_.RemoveAll();
    return 0;
}

}  // namespace lkv
