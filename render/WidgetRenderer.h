// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renderer that shows pictures in a widget. Engine threads hand the scene
// over under a lock and ask for a repaint; the widget paints on the GUI thread,
// stretching the picture to its client area (or letterboxing it).

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "render/BilinearScale.h"
#include "render/RasterRenderer.h"

namespace lkv {

class WidgetPaintRelay;

class WidgetRenderer : public RasterRenderer {
  public:
    WidgetRenderer();
    ~WidgetRenderer() override;

    // Fails with kRenderInvalidCall without a window.
    RenderResult Initialize(QWidget* window, bool windowed) override;
    // Pictures painted into the widget so far.
    std::size_t PaintCount() const { return paints_; }

  protected:
    bool OutputAvailable() const override;
    void Present(const QImage& scene, bool newPicture) override;
    QSize OutputPixels() const override;

  private:
    friend class WidgetPaintRelay;
    void Paint(QWidget& widget, const QRegion& exposed);
    void WindowResized(const QWidget& widget);  // GUI thread
    QImage OpaqueFront() const;  // frontLock_ held

    WidgetPaintRelay* relay_ = nullptr;  // lives in the widget's thread
    std::atomic<bool> windowGone_{true};
    std::atomic<bool> surfaceChanged_{false};
    std::atomic<bool> updateQueued_{false};
    std::atomic<std::size_t> paints_{0};
    // The window's client area in device pixels, width << 32 | height; 0 until known.
    std::atomic<std::uint64_t> outputPixels_{0};
    mutable std::mutex frontLock_;
    QImage front_;
    bool hasFront_ = false;
    std::uint64_t frontGeneration_ = 0;
    // GUI thread only: the front picture stretched to the client area.
    QImage stretched_;
    std::uint64_t stretchedGeneration_ = ~std::uint64_t(0);
    BilinearScaler scaler_;
};

}  // namespace lkv
