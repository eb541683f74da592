// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/docking/CSlideSon.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/messages/PlayerKeys.h"

#include "platform/stacking/WindowStacking.h"

namespace lkv {

// Keeps a panel in step with the frame it docks to. Create picks the target; after that, placing,
// following and dragging refresh the cached rectangles through GetRects and leave the arithmetic
// to the dock functions. ButtonDown and ButtonUp bracket a drag: moveEvent updates attached_
// during it, and ButtonUp records the anchorOffset_ that Follow later applies. Presses arrive as
// mouse events or as forwarded messages, and both end in the same two methods.
CSlideSon::CSlideSon(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    connect(&slideTimer_, &QTimer::timeout, this, [this] { SlideStep(); });
}

bool CSlideSon::Create(QWidget* window) {
    if (!window) return false;
    // A window without a parent is itself the target.
    target_ = window->parentWidget() ? window->parentWidget() : window;
    slideDelay = 0;
    // Place and SlideIn do nothing in this mode, so dockMode has to be set to kDockBelow after
    // Create.
    dockMode = 1;
    // The flags are given again because setParent without them would drop the tool window type.
    // Changing the parent also hides the panel until the next show().
    setParent(window, Qt::Tool | Qt::FramelessWindowHint);
    setModal(false);
    return true;
}

void CSlideSon::GetRects() {
    // target_ becomes null when the frame is destroyed; targetRect_ then keeps its last value.
    if (target_) targetRect_ = Rect::fromQRect(target_->frameGeometry());
    ownRect_ = Rect::fromQRect(frameGeometry());
}

void CSlideSon::Place(const Rect& size) {
    GetRects();
    if (dockMode == kDockBelow && target_) {
        target_->raise();
        const auto p = dock::PlacePosition(targetRect_, size.width(), size.height(), alignment, horizontalOffset);
        setGeometry(p.x, p.y, size.width(), size.height());
        show();
        // Directly above the frame it belongs to: an owned window cannot go
        // behind its owner, and lower() would send it under every other window.
        StackAbove(this, target_);
        // The panel now sits exactly at its docked place, so Follow has no distance to keep.
        anchorOffset_ = 0;
    }
}

void CSlideSon::SlideIn() {
    GetRects();
    if (dockMode != kDockBelow || !target_) return;
    if (slideDelay <= 0) {
        const auto p = dock::SlideInPosition(targetRect_, ownRect_.width(), alignment, horizontalOffset);
        move(p.x, p.y);
        show();
        StackAbove(this, target_);
        return;
    }
    // Moves down its own height in 5-pixel steps, one per delay.
    move(dock::AlignedX(targetRect_, ownRect_.width(), alignment), targetRect_.bottom - ownRect_.height());
    show();
    StackAbove(this, target_);
    // Progress starts over, also when an earlier slide was still running, as start() restarts the
    // timer.
    slideMoved_ = 0;
    slideTimer_.start(slideDelay);
}

void CSlideSon::SlideStep() {
    // The last step is cut to what remains: a height of 48 takes nine steps of 5 and one of 3.
    const int step = std::min(5, height() - slideMoved_);
    // Also ends the slide if the panel has meanwhile shrunk below the distance covered.
    if (step <= 0) {
        slideTimer_.stop();
        return;
    }
    move(x(), y() + step);
    slideMoved_ += step;
    if (slideMoved_ >= height()) slideTimer_.stop();
}

void CSlideSon::Follow() {
    GetRects();
    if (!target_) return;
    if (attached_ && dockMode == kDockBelow) {
        const auto p = dock::FollowPosition(targetRect_, ownRect_.width(), alignment, anchorOffset_, horizontalOffset);
        move(p.x, p.y);
        update();
        return;
    }
    // Re-attaching waits until the drag is over; moving the panel here would work against the
    // user's hand.
    if (!attached_ && !dragging_) {
        if (auto x = dock::ReattachX(targetRect_, ownRect_, layoutWidth)) {
            move(*x, targetRect_.bottom);
            attached_ = true;
            GetRects();
            // Sets the rectangle to the requested place, so the offset below does not depend on
            // what frameGeometry() reports right after the move.
            ownRect_ = Rect{*x, targetRect_.bottom, *x + ownRect_.width(), targetRect_.bottom + ownRect_.height()};
            anchorOffset_ = dock::AnchorOffset(targetRect_, ownRect_, alignment, horizontalOffset);
        }
    }
}

QPoint CSlideSon::AdjustFrameMove(const QRect& proposed) {
    if (!dragging_ || !target_) return proposed.topLeft();
    GetRects();
    const Rect r = Rect::fromQRect(proposed);
    // A proposal at the panel's present position is not snapped.
    if (r.left == ownRect_.left && r.top == ownRect_.top) return proposed.topLeft();
    const auto p = dock::SnapWhileDragging(targetRect_, r, layoutWidth);
    return {p.x, p.y};
}

void CSlideSon::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    // Moves made by the code itself, such as those of Follow and SlideStep, leave attached_ alone;
    // only a drag may detach.
    if (dockMode == kDockBelow && dragging_) {
        GetRects();
        attached_ = dock::IsAttached(targetRect_, ownRect_);
    }
}

void CSlideSon::ButtonDown() { dragging_ = true; }

void CSlideSon::ButtonUp() {
    // A release without a press must not overwrite the anchor.
    if (!dragging_) return;
    dragging_ = false;
    if (dockMode == kDockBelow) {
        GetRects();
        attached_ = dock::IsAttached(targetRect_, ownRect_);
        anchorOffset_ = dock::AnchorOffset(targetRect_, ownRect_, alignment, horizontalOffset);
    }
}

void CSlideSon::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) ButtonDown();
    QDialog::mousePressEvent(e);
}

void CSlideSon::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) ButtonUp();
    QDialog::mouseReleaseEvent(e);
}

LResult CSlideSon::OnMessage(const WindowMessage&) { return 0; }

void CSlideSon::keyPressEvent(QKeyEvent* e) {
    // Space is offered first, then the player keys. What neither takes reaches QDialog, where
    // Escape would close the panel.
    if (space_.Offer(true, e->key(), e->timestamp(), e->isAutoRepeat())) return;
    if (ForwardPlayerKey(e->key(), e->modifiers(), e->isAutoRepeat())) return;
    QDialog::keyPressEvent(e);
}

void CSlideSon::keyReleaseEvent(QKeyEvent* e) {
    if (space_.Offer(false, e->key(), e->timestamp(), e->isAutoRepeat())) return;
    QDialog::keyReleaseEvent(e);
}

bool CSlideSon::event(QEvent* e) {
    if (auto* m = MessageEvent::From(e)) {
        // The skinned faces forward their presses: the panel is being dragged.
        const WindowMessage& message = m->message();
        if (message.number == msg::WM_LBUTTONDOWN)
            ButtonDown();
        else if (message.number == msg::WM_LBUTTONUP)
            ButtonUp();
        // OnMessage sees the button messages too, after dragging_ has changed, and its return
        // value becomes the sender's result.
        m->setResult(OnMessage(message));
        return true;
    }
    return QDialog::event(e);
}

}  // namespace lkv
