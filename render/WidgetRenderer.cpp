// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/WidgetRenderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/messages/ThreadOrder.h"

namespace lkv {

// Watches the widget on the GUI thread: paints it, notices when its native
// window is re-created or the widget goes away.
class WidgetPaintRelay : public QObject {
  public:
    WidgetPaintRelay(WidgetRenderer& renderer, QWidget* window) : renderer_(&renderer), window_(window) {
        moveToThread(window->thread());
        window->installEventFilter(this);
        // Every paint covers the whole client area.
        window->setAttribute(Qt::WA_OpaquePaintEvent);
        QObject::connect(
            window, &QObject::destroyed, this,
            [this] {
                std::lock_guard guard(lock_);
                if (renderer_) renderer_->windowGone_ = true;
            },
            Qt::DirectConnection);
    }

    // From any thread: after this the relay never touches the renderer.
    void Orphan() {
        std::lock_guard guard(lock_);
        renderer_ = nullptr;
    }

    // GUI thread only.
    void Detach() {
        Orphan();
        if (window_) window_->removeEventFilter(this);
    }

    // From any thread. A posted event of our own rather than a queued functor:
    // the event exists before the hand-over is marked, so the thread
    // sanitizer sees the order that Qt's queue gives.
    void RequestUpdate() {
        auto request = std::make_unique<QEvent>(UpdateRequestType());
        detail::Release(this);
        QCoreApplication::postEvent(this, request.release());
    }

  protected:
    bool event(QEvent* e) override {
        detail::Acquire(this);
        if (e->type() != UpdateRequestType()) return QObject::event(e);
        {
            std::lock_guard guard(lock_);
            if (renderer_) renderer_->updateQueued_ = false;
        }
        if (window_) window_->update();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        std::lock_guard guard(lock_);
        if (!renderer_) return false;
        switch (event->type()) {
            case QEvent::Paint: renderer_->Paint(*window_, static_cast<QPaintEvent*>(event)->region()); return true;
            case QEvent::WinIdChange: renderer_->surfaceChanged_ = true; return false;
            case QEvent::Resize: renderer_->WindowResized(*window_); return false;
            default: return false;
        }
    }

  private:
    static QEvent::Type UpdateRequestType() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    std::mutex lock_;  // keeps the renderer alive while the GUI thread uses it
    WidgetRenderer* renderer_;
    QPointer<QWidget> window_;
};

WidgetRenderer::WidgetRenderer() = default;

WidgetRenderer::~WidgetRenderer() {
    if (!relay_) return;
    if (QThread::currentThread() == relay_->thread()) {
        relay_->Detach();
        delete relay_;
    } else {
        // The relay belongs to the GUI thread, which may be waiting for this
        // one: cut it loose now, let the GUI thread delete it later.
        relay_->Orphan();
        QMetaObject::invokeMethod(
            relay_,
            [relay = relay_] {
                relay->Detach();
                delete relay;
            },
            Qt::QueuedConnection);
    }
}

RenderResult WidgetRenderer::Initialize(QWidget* window, bool windowed) {
    if (!window) return kRenderInvalidCall;
    if (relay_) return kRenderInvalidCall;
    if (QThread::currentThread() == window->thread()) {
        relay_ = new WidgetPaintRelay(*this, window);
        WindowResized(*window);
    } else {
        QMetaObject::invokeMethod(
            window,
            [this, window] {
                relay_ = new WidgetPaintRelay(*this, window);
                WindowResized(*window);
            },
            Qt::BlockingQueuedConnection);
    }
    windowGone_ = false;
    surfaceChanged_ = false;
    return RasterRenderer::Initialize(window, windowed);
}

bool WidgetRenderer::OutputAvailable() const { return !windowGone_ && !surfaceChanged_; }

void WidgetRenderer::WindowResized(const QWidget& widget) {
    const QSize pixels = (QSizeF(widget.size()) * widget.devicePixelRatioF()).toSize();
    const std::uint64_t packed =
        pixels.isEmpty() ? 0 : (std::uint64_t(std::uint32_t(pixels.width())) << 32) | std::uint32_t(pixels.height());
    if (outputPixels_.exchange(packed) != packed) NotifyOutputChanged();
}

// Until the window has a size, pictures get the engine's first surface size.
QSize WidgetRenderer::OutputPixels() const {
    const std::uint64_t packed = outputPixels_;
    if (packed == 0) return VideoSize();
    return {int(packed >> 32), int(packed & 0xFFFFFFFFu)};
}

void WidgetRenderer::Present(const QImage& scene, bool) {
    {
        // Shared, not copied: whoever writes into the scene's surface next
        // detaches it from this one.
        std::lock_guard guard(frontLock_);
        front_ = scene;
        hasFront_ = true;
        ++frontGeneration_;
    }
    if (!windowGone_ && relay_ && !updateQueued_.exchange(true)) relay_->RequestUpdate();
}

// Pictures are opaque: painting them as RGB32 spares the blending. A
// read-only view over the front picture's bytes, valid while frontLock_ is held.
QImage WidgetRenderer::OpaqueFront() const {
    if (front_.format() != QImage::Format_ARGB32) return front_;
    return QImage(front_.constBits(), front_.width(), front_.height(), front_.bytesPerLine(), QImage::Format_RGB32);
}

namespace {

// Where the painter's own pixels for area (widget coordinates) lie when it
// paints straight into a 32-bit image (opaque or premultiplied) that the
// area may be written to whole: nothing above it that this paint leaves
// alone, no scaling. The stretch then lands there, opaque, without a picture
// of its own to copy.
std::optional<PixelTarget> DirectTarget(QPainter& painter, const QRect& area, const QRegion& exposed) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()) return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0)
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return std::nullopt;
    if (!QRegion(area).subtracted(exposed).isEmpty()) return std::nullopt;
    const QRect inDevice = area.translated(int(transform.dx()), int(transform.dy()));
    // The system clip leaves out what must not be painted over; empty means unknown.
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty() || !QRegion(inDevice).subtracted(clip).isEmpty()) return std::nullopt;
    if (!image->rect().contains(inDevice)) return std::nullopt;
    return PixelTarget{image->scanLine(inDevice.top()) + std::size_t(inDevice.left()) * 4, inDevice.width(),
                       inDevice.height(), image->bytesPerLine()};
}

}  // namespace

void WidgetRenderer::Paint(QWidget& widget, const QRegion& exposed) {
    QPainter painter(&widget);
    const QRect client = widget.rect();
    std::lock_guard guard(frontLock_);
    if (!hasFront_) {
        painter.fillRect(client, Qt::black);
        return;
    }
    const QImage front = OpaqueFront();
    const QRect target = TargetRect(client.size(), front.size(), GetStretch());
    if (target != client) {
        const QRegion bars = QRegion(client).subtracted(QRegion(target));
        for (const QRect& bar : bars) painter.fillRect(bar, Qt::black);
    }
    // The stretch is done in device pixels, so a scaled screen gets a sharp picture too.
    const qreal ratio = widget.devicePixelRatioF();
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    if (pixels == front.size() && ratio == 1.0) {
        painter.drawImage(target.topLeft(), front);
    } else if (front.depth() != 32 || pixels.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, front);
    } else if (const auto direct = DirectTarget(painter, target, exposed)) {
        scaler_.Scale({front.constBits(), front.width(), front.height(), front.bytesPerLine()}, *direct, true);
    } else {
        // Stretched once per picture; repaints of the same picture only copy.
        const bool reshaped = stretched_.size() != pixels || stretched_.format() != front.format();
        if (reshaped) stretched_ = QImage(pixels, front.format());
        if (reshaped || stretchedGeneration_ != frontGeneration_) {
            scaler_.Scale({front.constBits(), front.width(), front.height(), front.bytesPerLine()},
                          {stretched_.bits(), stretched_.width(), stretched_.height(), stretched_.bytesPerLine()});
            stretched_.setDevicePixelRatio(ratio);
            stretchedGeneration_ = frontGeneration_;
        }
        painter.drawImage(target, stretched_);
    }
    ++paints_;
}

}  // namespace lkv
