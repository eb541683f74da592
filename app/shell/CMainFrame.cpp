// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/CMainFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>
#include <QIcon>
#include <QPixmap>
#include <QRegion>

#include "app/view/ViewControls.h"
#include "app/view/layout/WindowShape.h"
#include "resources/app/AppResources.h"
#include "panels/docking/CSlideSon.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/messages/PlayerKeys.h"
#include "player/Player.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/FrameHitTest.h"

namespace lkv {

// Holds the main view in a frameless window and keeps the window's shape and the docked panels in
// step with it. Create starts the view, and once that runs it publishes the view's handle and
// listens on the title band. Resizes, moves and state changes then go through UpdateShape and
// PanelsFollow as needed. TearDown serves both closing and destruction; after it view_ is null, so
// handlers that can still run test it first.
CMainFrame::CMainFrame(const ResourceModule* module) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowIcon(QIcon(QPixmap::fromImage(appres::ProgramIcon(appres::kIconFrame))));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(974, 590);
    view_ = new CChildView(module, this);
}

CMainFrame::~CMainFrame() { TearDown(); }

StartupResult CMainFrame::Create(ViewStartup startup) {
    const StartupResult result = view_->Create(std::move(startup));
    // A cancelled or failed start leaves the handle unset and the title band unwatched.
    if (result != StartupResult::Running) return result;
    SetMainViewHandle(view_);
    // The band is a child widget and gets its own double clicks, so the frame sees them through a
    // filter.
    if (QWidget* titleBand = view_->Control(view::kTitleBar)) titleBand->installEventFilter(this);
    return result;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && view_ && watched == view_->Control(view::kTitleBar)) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        const auto* band = static_cast<CStaticEx*>(watched);
        const QPoint p = mouse->position().toPoint();
        // The band's body, not its sizing edges; never while full screen.
        const bool body = FrameHitTest(p.x(), p.y(), band->width(), band->height(), band->frameMask()) == kHitClient;
        if (mouse->button() == Qt::LeftButton && body && !isFullScreen()) {
            view_->ToggleMaximized();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void CMainFrame::TearDown() {
    // No engine thread may post to a view that is going away.
    SetMainViewHandle(nullptr);
    // view_ is a QPointer and turns null here, so the destructor's call after a close deletes
    // nothing.
    delete view_.data();
}

void CMainFrame::UpdateShape() {
    const auto rects = view::CornerMask(view::Size{width(), height()}, isMaximized() || isFullScreen());
    // No rectangles means a plain window. The mask must be cleared, or the earlier rounded shape
    // would go on cutting the corners.
    if (!rects) {
        clearMask();
        return;
    }
    QRegion region;
    for (const Rect& r : *rects) region += r.toQRect();
    setMask(region);
}

void CMainFrame::PanelsFollow() {
    if (!view_) return;
    const std::uint32_t state = FullScreenState().load();
    // Panels are moved when the upper 16 bits are 2 or more: 0x00010000 returns here, 0x00020000
    // goes on.
    if ((state >> 16) == 0 || (state >> 16) == 1) return;
    for (QWidget* panel : view_->dockedPanels())
        if (auto* docked = qobject_cast<CSlideSon*>(panel); docked && docked->isVisible()) docked->Follow();
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (view_) view_->setGeometry(rect());
    UpdateShape();
    PanelsFollow();
}

void CMainFrame::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    PanelsFollow();
}

void CMainFrame::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !view_) return;
    // Full screen may keep the size the frame already had: no resize then reshapes it.
    UpdateShape();
    if (windowState() & Qt::WindowMinimized) {
        // The panels go with the frame and come back with it.
        const auto panels = view_->dockedPanels();
        for (std::size_t i = 0; i < panels.size(); ++i) {
            // Noted before the hide below, which would make each panel read as invisible. The
            // array has three places, so dockedPanels must not return more.
            panelsBeforeMinimise_[i] = panels[i] && panels[i]->isVisible();
            if (panels[i]) panels[i]->hide();
        }
        return;
    }
    if (const auto* change = static_cast<QWindowStateChangeEvent*>(e); change->oldState() & Qt::WindowMinimized) {
        const auto panels = view_->dockedPanels();
        // Panels that were already hidden before minimising stay hidden.
        for (std::size_t i = 0; i < panels.size(); ++i)
            if (panels[i] && panelsBeforeMinimise_[i]) panels[i]->show();
        // Comes after the show calls, because PanelsFollow skips hidden panels.
        PanelsFollow();
    }
    // Catches a maximise that did not come from the view, such as one by the window manager. The
    // plain state is restored first, then the view applies its own; the maximised() test leaves
    // the view's own change alone.
    if ((windowState() & Qt::WindowMaximized) && !view_->maximised()) {
        // The program maximises by its own rule, leaving room for the panels.
        showNormal();
        view_->ToggleMaximized();
    }
}

// Reached by the keys the view and its children leave alone.
void CMainFrame::keyPressEvent(QKeyEvent* e) {
    if (space_.Offer(true, e->key(), e->timestamp(), e->isAutoRepeat())) return;
    if (ForwardPlayerKey(e->key(), e->modifiers(), e->isAutoRepeat())) return;
    QWidget::keyPressEvent(e);
}

void CMainFrame::keyReleaseEvent(QKeyEvent* e) {
    if (space_.Offer(false, e->key(), e->timestamp(), e->isAutoRepeat())) return;
    // A held key can send repeated releases; the real one is what leaves full screen.
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat() && view_) {
        if (isFullScreen()) view_->LeaveFullScreen();
        DebugLine("VK_ESCAPE!!!!!!!!!!!!!!!!");
    }
    QWidget::keyReleaseEvent(e);
}

void CMainFrame::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Passes the focus on, so that keys reach the view first and come back here when it ignores
    // them.
    if (view_) view_->setFocus();
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    // The view goes now, not when the frame is destroyed after the event loop has ended.
    TearDown();
    e->accept();
}

}  // namespace lkv
