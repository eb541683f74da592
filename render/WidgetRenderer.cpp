#include "render/WidgetRenderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>

#include <cstring>

namespace lkv {

// Watches the widget on the GUI thread: paints it, notices when its native
// window is re-created or the widget goes away.
class WidgetPaintRelay : public QObject {
public:
    WidgetPaintRelay(WidgetRenderer& renderer, QWidget* window) : renderer_(&renderer), window_(window) {
        moveToThread(window->thread());
        window->installEventFilter(this);
        QObject::connect(window, &QObject::destroyed, this, [this] {
            if (renderer_) renderer_->windowGone_ = true;
        }, Qt::DirectConnection);
    }

    void Detach() {
        renderer_ = nullptr;
        if (window_) window_->removeEventFilter(this);
    }

    void RequestUpdate() {
        QMetaObject::invokeMethod(this, [this] {
            if (renderer_) renderer_->updateQueued_ = false;
            if (window_) window_->update();
        }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || !renderer_) return false;
        switch (event->type()) {
        case QEvent::Paint:
            renderer_->Paint(*window_);
            return true;
        case QEvent::WinIdChange:
            renderer_->surfaceChanged_ = true;
            return false;
        default:
            return false;
        }
    }

private:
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
        // The relay belongs to the GUI thread: detach and delete it there.
        QMetaObject::invokeMethod(relay_, [relay = relay_] {
            relay->Detach();
            delete relay;
        }, Qt::BlockingQueuedConnection);
    }
}

RenderResult WidgetRenderer::Initialize(QWidget* window, bool windowed) {
    if (!window) return kRenderInvalidCall;
    if (relay_) return kRenderInvalidCall;
    if (QThread::currentThread() == window->thread()) {
        relay_ = new WidgetPaintRelay(*this, window);
    } else {
        QMetaObject::invokeMethod(window, [this, window] { relay_ = new WidgetPaintRelay(*this, window); },
                                  Qt::BlockingQueuedConnection);
    }
    windowGone_ = false;
    surfaceChanged_ = false;
    return RasterRenderer::Initialize(window, windowed);
}

bool WidgetRenderer::OutputAvailable() const {
    return !windowGone_ && !surfaceChanged_;
}

void WidgetRenderer::Present(const QImage& scene, bool) {
    {
        std::lock_guard guard(frontLock_);
        if (front_.size() != scene.size() || front_.format() != scene.format())
            front_ = scene.copy();
        else
            std::memcpy(front_.bits(), scene.constBits(), std::size_t(scene.sizeInBytes()));
        hasFront_ = true;
    }
    if (!windowGone_ && relay_ && !updateQueued_.exchange(true)) relay_->RequestUpdate();
}

void WidgetRenderer::Paint(QWidget& widget) {
    QPainter painter(&widget);
    const QRect client = widget.rect();
    std::lock_guard guard(frontLock_);
    if (!hasFront_) {
        painter.fillRect(client, Qt::black);
        return;
    }
    const QRect target = TargetRect(client.size(), front_.size(), GetStretch());
    if (target != client) {
        const QRegion bars = QRegion(client).subtracted(QRegion(target));
        for (const QRect& bar : bars) painter.fillRect(bar, Qt::black);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, front_);
    ++paints_;
}

}  // namespace lkv
