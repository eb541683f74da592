/*
 * Keeps two picture surfaces in memory and composes what a subclass shows. CreateVideoSurface has
 * to succeed first; then an upload fills surface 0 or 1, DisplayPicture selects it, and
 * PresentLocked hands it to the subclass's Present, with overlays painted on a copy if there are
 * any. surfaceLock_ guards the surfaces and indexes and stays held during Present, so an override
 * must not call methods that take it. Overlays live in a store with its own lock and can change
 * independently of uploads.
 */
#include "render/RasterRenderer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace lkv {

namespace {

// Adds brightness to the first three bytes of every 4-byte group.
void CopyWithBrightness(std::uint8_t* dst, const std::uint8_t* src, std::size_t bytes, int brightness) {
    if (brightness == 0) {
        std::memcpy(dst, src, bytes);
        return;
    }
    // Clamping is done once per possible value instead of once per byte. Brightness 20 maps 250 to
    // 255, and -20 maps 10 to 0.
    std::array<std::uint8_t, 256> table;
    for (int v = 0; v < 256; ++v) table[v] = std::uint8_t(std::clamp(v + brightness, 0, 255));
    std::size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        dst[i] = table[src[i]];
        dst[i + 1] = table[src[i + 1]];
        dst[i + 2] = table[src[i + 2]];
        // The fourth byte is alpha in a BGRA pixel and must not change with brightness.
        dst[i + 3] = src[i + 3];
    }
    // Up to three bytes after the last whole group are copied unchanged.
    std::memcpy(dst + i, src + i, bytes - i);
}

QColor Black() { return QColor::fromRgba(0xFF000000u); }

}  // namespace

RasterRenderer::~RasterRenderer() { overlays_.RemoveAll(); }

// Nothing is drawn to a window at this level, so both arguments are ignored. This is the one place
// that clears a loss forced by ForceDeviceLost; surfaces and indexes stay as they were.
RenderResult RasterRenderer::Initialize(QWidget*, bool) {
    deviceLost_ = false;
    forcedLost_ = false;
    return kRenderOk;
}

RenderResult RasterRenderer::CheckFormatConversion(SurfaceFormat format) {
    return format == SurfaceFormat::kBgra32 || format == SurfaceFormat::kRgb565 ? kRenderOk : kRenderNotAvailable;
}

QImage::Format RasterRenderer::ImageFormat() const {
    return format_ == SurfaceFormat::kBgra32 ? QImage::Format_ARGB32 : QImage::Format_RGB16;
}

RenderResult RasterRenderer::CreateVideoSurface(int width, int height, SurfaceFormat format) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || CheckFormatConversion(format) != kRenderOk)
        return kRenderInvalidCall;
    std::lock_guard guard(surfaceLock_);
    width_ = width;
    height_ = height;
    format_ = format;
    for (QImage& surface : surfaces_) {
        surface = QImage(width, height, ImageFormat());
        if (surface.isNull()) return kRenderNotAvailable;
        // New image memory is uninitialised, so a surface shown before its first upload would
        // otherwise display garbage.
        surface.fill(Black());
    }
    source_ = QImage();
    // The earlier pictures are gone, so no index may point to them any more.
    lastShown_ = writeIndex_ = displayIndex_ = -1;
    return kRenderOk;
}

// Refreshes deviceLost_ at every upload, so IsDeviceLost tells the state found by the latest one
// and turns false again when the output returns, unless the loss was forced. A loss is reported
// ahead of a bad index or a missing surface.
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
    // Source rows are packed, while QImage aligns its rows to four bytes, so the copy goes row by
    // row: with 6-byte rows the source advances by 6 and the image by 8.
    const std::size_t rowBytes = std::size_t(width_) * BytesPerPixel(format_);
    for (int y = 0; y < height_; ++y)
        CopyWithBrightness(surface.scanLine(y), pixels + rowBytes * y, rowBytes, brightness);
    writeIndex_ = index;
    return kRenderOk;
}

RenderResult RasterRenderer::UploadSharedPicture(int index, const QImage& picture, int brightness) {
    std::lock_guard guard(surfaceLock_);
    if (const RenderResult checked = CheckUpload(index); checked != kRenderOk) return checked;
    // The image may become the surface itself, so size and format have to match exactly; nothing
    // is scaled or converted.
    if (picture.size() != QSize(width_, height_) || picture.format() != ImageFormat()) return kRenderInvalidCall;
    QImage& surface = surfaces_[index];
    if (brightness == 0) {
        // Takes a shared reference and drops the surface's previous one, which can leave the
        // caller's earlier image unshared and ready for writing again.
        surface = picture;
    } else {
        const std::size_t rowBytes = std::size_t(width_) * BytesPerPixel(format_);
        for (int y = 0; y < height_; ++y)
            CopyWithBrightness(surface.scanLine(y), picture.constScanLine(y), rowBytes, brightness);
    }
    writeIndex_ = index;
    return kRenderOk;
}

// Works beside the two-surface path: the indexes stay unchanged, so PresentAgain and GrabPicture
// still refer to the last DisplayPicture. Overlays are not painted here.
RenderResult RasterRenderer::UploadAndDisplay(const std::uint8_t* plane1, const std::uint8_t*, const std::uint8_t*) {
    if (!plane1) return kRenderInvalidPointer;
    if (forcedLost_ || !OutputAvailable()) return kRenderDeviceLost;
    std::lock_guard guard(surfaceLock_);
    if (width_ == 0) return kRenderInvalidCall;
    // A new image each time keeps a scene that Present may have shared from being overwritten.
    source_ = QImage(width_, height_, ImageFormat());
    const std::size_t rowBytes = std::size_t(width_) * BytesPerPixel(format_);
    for (int y = 0; y < height_; ++y) std::memcpy(source_.scanLine(y), plane1 + rowBytes * y, rowBytes);
    Present(source_, true);
    return kRenderOk;
}

// The caller holds surfaceLock_ and passes the index of an existing surface.
void RasterRenderer::PresentLocked(int index, bool newPicture) {
    const QImage& picture = surfaces_[index];
    if (overlays_.Count() == 0) {
        Present(picture, newPicture);
    } else {
        // Painting on scene_ keeps overlays out of the surface, so a removed overlay is gone at
        // the next present. If the surface is ARGB32 already, the conversion only shares its data
        // and the painter's start detaches it.
        scene_ = picture.convertToFormat(QImage::Format_ARGB32);
        QPainter painter(&scene_);
        painter.setRenderHint(QPainter::Antialiasing);
        overlays_.DrawAll(painter);
        // Drawing has to be finished before scene_ is passed on.
        painter.end();
        Present(scene_, newPicture);
    }
    if (newPicture) lastShown_ = displayIndex_ = index;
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

// Forgets which picture was shown, but the pixels stay in the surfaces and DisplayPicture can
// still show them.
void RasterRenderer::ResetPictureIndexes() {
    std::lock_guard guard(surfaceLock_);
    lastShown_ = writeIndex_ = displayIndex_ = -1;
}

void RasterRenderer::Blank() {
    std::lock_guard guard(surfaceLock_);
    lastShown_ = writeIndex_ = displayIndex_ = -1;
    if (surfaces_[0].isNull()) return;
    // fill detaches first, so an image shared through UploadSharedPicture is not blackened for its
    // other holders.
    for (QImage& surface : surfaces_) surface.fill(Black());
    // Going straight to Present leaves out the overlays and keeps the indexes at -1.
    Present(surfaces_[0], false);
}

int RasterRenderer::LastShownIndex() const {
    std::lock_guard guard(surfaceLock_);
    return lastShown_;
}

// The caller's copy of a surface-sized picture, rows packed.
void RasterRenderer::CopyOut(const QImage& picture, GrabbedPicture& out) const {
    out.width = width_;
    out.height = height_;
    // Four bytes per pixel are assumed, so callers convert to ARGB32 first.
    out.pitch = width_ * 4;
    out.pixels.resize(std::size_t(out.pitch) * height_);
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.pixels.data() + std::size_t(out.pitch) * y, picture.constScanLine(y), out.pitch);
}

RenderResult RasterRenderer::GrabPicture(GrabbedPicture& out) {
    std::lock_guard guard(surfaceLock_);
    if (lastShown_ < 0) return kRenderNoPicture;
    // Reads the surface as it is now, without overlays; an upload into the shown index since the
    // last display is therefore included.
    CopyOut(surfaces_[lastShown_].convertToFormat(QImage::Format_ARGB32), out);
    return kRenderOk;
}

// Composes the picture again from the shown surface and the overlays stored at this moment, rather
// than reading scene_, which is filled only when overlays exist.
RenderResult RasterRenderer::CaptureRenderTarget(GrabbedPicture& out) {
    std::lock_guard guard(surfaceLock_);
    if (lastShown_ < 0) return kRenderNoPicture;
    QImage picture = surfaces_[lastShown_].convertToFormat(QImage::Format_ARGB32);
    if (overlays_.Count() != 0) {
        // The painter ends with this block, before CopyOut reads the pixels.
        QPainter painter(&picture);
        overlays_.DrawAll(painter);
    }
    CopyOut(picture, out);
    return kRenderOk;
}

QRect RasterRenderer::TargetRect(QSize client, QSize video, bool stretch) {
    // Empty sizes leave here too, which keeps the divisions below from meeting a zero.
    if (stretch || video.isEmpty() || client.isEmpty()) return QRect(QPoint(0, 0), client);
    // Cross products compare the two aspect ratios without rounding, in 64 bits so that large
    // sizes cannot overflow.
    const qint64 byWidth = qint64(client.width()) * video.height();
    const qint64 byHeight = qint64(client.height()) * video.width();
    if (byWidth > byHeight) {  // client wider than the video: pillarbox
        // A 1000 x 500 client with 640 x 480 video gives 480000 against 320000, so w is 320000 /
        // 480 = 666 and the left edge (1000 - 666) / 2 = 167.
        const int w = int(byHeight / video.height());
        return QRect((client.width() - w) / 2, 0, w, client.height());
    }
    // A 600 x 600 client with the same video gives h = 288000 / 640 = 450 and a top edge of 75.
    // Equal ratios also come here and fill the whole client.
    const int h = int(byWidth / video.width());
    return QRect(0, (client.height() - h) / 2, client.width(), h);
}

// Like the other overlay calls, this takes only the store's lock and presents nothing; the change
// shows at the next present that paints overlays.
int RasterRenderer::AddLine(std::uint16_t id, int x1, int y1, int x2, int y2, int width, std::uint32_t colour,
                            std::uint8_t alpha) {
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
    // Without points an empty outline is stored, which draws nothing but still replaces the id's
    // former overlay.
    QPolygon polygon;
    for (const OverlayPoint& p : points) polygon.append(QPoint(p.x, p.y));
    overlays_.Put(id, std::make_unique<PolygonOverlay>(polygon, width, colour, alpha));
    return 0;
}

int RasterRenderer::AddText(std::uint16_t id, const std::u16string (&texts)[2], const OverlayRect (&rects)[2],
                            int fontHeight, const std::u16string& faceName, std::uint32_t colour, std::uint8_t alpha) {
    const QString qtexts[2] = {QString::fromStdU16String(texts[0]), QString::fromStdU16String(texts[1])};
    // OverlayRect's right and bottom lie one past the area, whereas QRect includes its second
    // corner, hence the -1: left 10 and right 110 give a width of 100.
    const QRect qrects[2] = {
        QRect(QPoint(rects[0].left, rects[0].top), QPoint(rects[0].right - 1, rects[0].bottom - 1)),
        QRect(QPoint(rects[1].left, rects[1].top), QPoint(rects[1].right - 1, rects[1].bottom - 1))};
    overlays_.Put(id, std::make_unique<TextOverlay>(qtexts, qrects, fontHeight, QString::fromStdU16String(faceName),
                                                    colour, alpha));
    return 0;
}

int RasterRenderer::AddBitmap(std::uint16_t id, int width, int height, std::span<const std::uint8_t> pixels,
                              std::uint8_t alpha, int x, int y) {
    // Unusable input leaves the store alone, including an overlay already under this id, and still
    // returns 0. A 3 x 2 bitmap needs 24 bytes.
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height) * 4) return 0;
    // The overlay gets its own copy, so the caller's pixels need to last only for this call.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), pixels.data() + std::size_t(row) * width * 4, std::size_t(width) * 4);
    overlays_.Put(id, std::make_unique<BitmapOverlay>(std::move(image), alpha, x, y));
    return 0;
}

// The store ignores an unknown id, so removing twice does no harm.
int RasterRenderer::RemoveOverlay(std::uint16_t id) {
    overlays_.Remove(id);
    return 0;
}

int RasterRenderer::RemoveAllOverlays() {
    overlays_.RemoveAll();
    return 0;
}

}  // namespace lkv
