// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/CBaseWnd.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "skin/controls/DebugTrace.h"
#include "skin/controls/DropFiles.h"

namespace lkv {

CBaseWnd::CBaseWnd(QWidget* parent) : QWidget(parent) {
    // The paint covers the whole client area; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
}

CBaseWnd::~CBaseWnd() = default;

void CBaseWnd::SetStyleBits(std::uint32_t bits) { styleBits_ = bits; }

void CBaseWnd::Redraw() { update(); }

// The list runs from front to back. A failed pair is skipped and the later ones are still tried:
// in A, null, C both pairs fail, so C is not moved behind A.
bool CBaseWnd::SetZOrder(std::span<QWidget* const> windows) {
    bool ok = true;
    for (std::size_t i = 1; i < windows.size(); ++i) {
        QWidget* front = windows[i - 1];
        QWidget* back = windows[i];
        if (!front || !back || front->parentWidget() != back->parentWidget()) {
            ok = false;
            continue;
        }
        back->stackUnder(front);
    }
    if (!ok) DebugTrace({"BaseWnd", 538, kSkinTraceLevel}, "CBaseWnd::SetZOrder fail");
    return ok;
}

void CBaseWnd::Draw(QPainter&) {}

LResult CBaseWnd::PaintChildBackground(QWidget* child, PaintBackgroundRequest& request) {
    // Only a parent with SKS_BUFFERED that has painted once holds a back buffer; otherwise the
    // child's canvas stays as it was.
    if (backBuffer_.isNull() || !child || !request.dc) return 0;
    // Going through global coordinates also works for a child nested deeper. A child at (40, 10)
    // asking for its rect from (0, 0) gets the pixels from (40, 10) on.
    const QPoint origin = mapFromGlobal(child->mapToGlobal(QPoint(0, 0)));
    const Rect& r = request.rect;
    request.dc->drawImage(r.left, r.top, backBuffer_, origin.x() + r.left, origin.y() + r.top, r.width(), r.height());
    return 0;
}

// An override must call this one: hovering_ is set only here, and TrackHover would otherwise
// repeat the call on every move.
void CBaseWnd::OnHover() {
    hovering_ = true;
    update();
}

void CBaseWnd::OnLeave() {
    hovering_ = false;
    update();
}

LResult CBaseWnd::OnMessage(const WindowMessage&) { return 0; }

bool CBaseWnd::event(QEvent* e) {
    if (auto* m = MessageEvent::From(e)) {
        const WindowMessage& message = m->message();
        if (message.number == msg::WM_SKIN_PAINTBKGND) {
            // The request is a local of the child's paintEvent, so it must be used up before this
            // returns and never kept.
            auto* request = reinterpret_cast<PaintBackgroundRequest*>(message.lParam);
            auto* child = reinterpret_cast<QWidget*>(message.wParam);
            m->setResult(request ? PaintChildBackground(child, *request) : 0);
        } else {
            m->setResult(OnMessage(message));
        }
        return true;
    }
    if (e->type() == QEvent::Hide || e->type() == QEvent::WindowDeactivate) {
        // The system cancelled the interaction (cancel mode).
        if (pressed_) {
            // Without this, a release arriving later would still count as the end of a click.
            pressed_ = false;
            update();
        }
    }
    return QWidget::event(e);
}

void CBaseWnd::paintEvent(QPaintEvent*) {
    const QSize size = this->size();
    QImage temporary;
    QImage* canvas = &temporary;
    if (HasStyle(SKS_BUFFERED)) {
        // Reallocated only when the size changes; otherwise the last paint's pixels are still
        // there when Draw starts. A new image has undefined content until it is painted.
        if (!size.isEmpty() && backBuffer_.size() != size) backBuffer_ = QImage(size, QImage::Format_RGB32);
        if (backBuffer_.isNull()) return;
        canvas = &backBuffer_;
    } else {
        if (size.isEmpty()) return;
        temporary = QImage(size, QImage::Format_RGB32);
        temporary.fill(Qt::black);
    }
    {
        // The block ends this painter before the canvas is read for the screen.
        QPainter dc(canvas);
        if (HasStyle(SKS_PARENT_BKGND) && parentWidget()) {
            PaintBackgroundRequest request{&dc, {0, 0, size.width(), size.height()}};
            SendMessage(parentWidget(), {msg::WM_SKIN_PAINTBKGND, reinterpret_cast<WParam>(static_cast<QWidget*>(this)),
                                         reinterpret_cast<LParam>(&request)});
        }
        Draw(dc);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, *canvas, 0, 0, size.width(), size.height());
}

void CBaseWnd::TrackHover(const QPoint& pos) {
    if (!HasStyle(SKS_TRACK_HOVER)) return;
    const bool inside = rect().contains(pos);
    if (inside && !hovering_) {
        OnHover();
    } else if (!inside && hovering_) {
        // Under the press grab the system reports no leave; the pointer left.
        OnLeave();
    }
}

void CBaseWnd::mouseMoveEvent(QMouseEvent* e) {
    TrackHover(e->position().toPoint());
    e->accept();  // handled here; a skinned window does not pass mouse input on
}

void CBaseWnd::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
    e->accept();
}

void CBaseWnd::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Subclasses that act on a click must test pressed() before calling this handler.
        pressed_ = false;
        update();
    }
    e->accept();
}

void CBaseWnd::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt delivers the second press of a quick pair only as a double click; a
    // skinned control takes it as the press it is, so "Next, Next" acts twice.
    mousePressEvent(e);
}

void CBaseWnd::leaveEvent(QEvent* e) {
    // TrackHover may already have reported the leave during a press, so it is not reported twice.
    if (hovering_) OnLeave();
    QWidget::leaveEvent(e);
}

void CBaseWnd::keyPressEvent(QKeyEvent* e) {
    // A focused skinned control never closes its dialog.
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: e->accept(); return;
        default: QWidget::keyPressEvent(e);
    }
}

void CBaseWnd::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers a drop only after an accepted enter, so dropEvent reads the URLs without testing
    // again.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CBaseWnd::dropEvent(QDropEvent* e) {
    ForwardDroppedUrls(e->mimeData()->urls());
    e->acceptProposedAction();
}

}  // namespace lkv
