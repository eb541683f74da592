// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The renderer's common part: two picture surfaces in memory, the brightness
// rule at upload, the overlay store, picture indexes, grabbing and the
// lost-output state. Subclasses decide where a presented scene goes.

#include <QImage>
#include <QRect>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "render/IRenderable.h"
#include "render/Overlay.h"

namespace lkv {

class RasterRenderer : public IRenderable, public IOverlable {
  public:
    RasterRenderer() = default;
    ~RasterRenderer() override;
    RasterRenderer(const RasterRenderer&) = delete;
    RasterRenderer& operator=(const RasterRenderer&) = delete;

    RenderResult Initialize(QWidget* window, bool windowed) override;
    RenderResult CheckFormatConversion(SurfaceFormat format) override;
    RenderResult CreateVideoSurface(int width, int height, SurfaceFormat format) override;
    RenderResult UploadAndDisplay(const std::uint8_t* plane1, const std::uint8_t* plane2,
                                  const std::uint8_t* plane3) override;
    RenderResult CaptureRenderTarget(GrabbedPicture& out) override;
    RenderResult GrabPicture(GrabbedPicture& out) override;
    void SetStretch(bool stretch) override { stretch_ = stretch; }
    bool GetStretch() const override { return stretch_; }

    RenderResult DisplayPicture(int index) override;
    RenderResult UploadPicture(int index, const std::uint8_t* pixels, const std::uint8_t* plane2,
                               const std::uint8_t* plane3, int brightness) override;
    RenderResult UploadSharedPicture(int index, const QImage& picture, int brightness) override;
    QSize PictureSizeFor(QSize shape) const override;
    void SetOutputChangedListener(std::function<void()> listener) override;
    bool ReplaceShownPicture(const QImage& picture, int brightness) override;
    bool HasShownPicture() const override;
    void PresentAgain() override;
    void ResetPictureIndexes() override;
    void Blank() override;
    bool IsDeviceLost() const override { return deviceLost_; }
    IOverlable& Overlays() override { return *this; }

    int AddLine(std::uint16_t id, int x1, int y1, int x2, int y2, int width, std::uint32_t colour,
                std::uint8_t alpha) override;
    int AddRectangle(std::uint16_t id, int left, int top, int right, int bottom, int width, std::uint32_t colour,
                     std::uint8_t alpha) override;
    int AddPolygon(std::uint16_t id, std::span<const OverlayPoint> points, int width, std::uint32_t colour,
                   std::uint8_t alpha) override;
    int AddText(std::uint16_t id, const std::u16string (&texts)[2], const OverlayRect (&rects)[2], int fontHeight,
                const std::u16string& faceName, std::uint32_t colour, std::uint8_t alpha) override;
    int AddBitmap(std::uint16_t id, int width, int height, std::span<const std::uint8_t> pixels, std::uint8_t alpha,
                  int x, int y) override;
    int RemoveOverlay(std::uint16_t id) override;
    int RemoveAllOverlays() override;
    const OverlayStore& Store() const { return overlays_; }

    // Makes the next upload find the output lost, as when a window's native
    // surface goes away.
    void ForceDeviceLost() { forcedLost_ = true; }
    int LastShownIndex() const;

    // Where a picture of size video lands in a client area: all of it when
    // stretching, else centred at the video's aspect ratio.
    static QRect TargetRect(QSize client, QSize video, bool stretch);

  protected:
    // False once the output the renderer draws to is gone.
    virtual bool OutputAvailable() const { return true; }
    // Receives the picture with its overlays, picture-sized; runs on the
    // presenting thread with the surfaces locked.
    virtual void Present(const QImage& scene, bool newPicture) = 0;
    // The pixels pictures are shown in; the surface's size until known.
    virtual QSize OutputPixels() const { return VideoSize(); }
    // Tells the listener that OutputPixels changed.
    void NotifyOutputChanged();
    QSize VideoSize() const { return {width_, height_}; }

  private:
    static void CopyOut(const QImage& picture, GrabbedPicture& out);
    RenderResult CheckUpload(int index);                             // surface lock held
    void PresentLocked(int index, bool newPicture);
    QImage::Format ImageFormat() const;

    mutable std::mutex surfaceLock_;
    QImage surfaces_[2];
    QImage source_;  // UploadAndDisplay only
    QImage scene_;   // picture + overlays when there are overlays
    bool waiting_[2] = {false, false};  // uploaded and not shown yet
    int lastShown_ = -1;
    int writeIndex_ = -1;
    int displayIndex_ = -1;
    int width_ = 0;
    int height_ = 0;
    SurfaceFormat format_ = SurfaceFormat::kBgra32;
    std::atomic<bool> stretch_{false};
    std::atomic<bool> deviceLost_{false};
    std::atomic<bool> forcedLost_{false};
    OverlayStore overlays_;
    mutable std::mutex listenerLock_;
    std::function<void()> outputChanged_;
};

}  // namespace lkv
