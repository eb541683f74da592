// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/video/MovieWndDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include "app/video/VideoWindowOwner.h"
#include "app/view/layout/ControlPanelPlacement.h"
#include "platform/messages/DebugChannel.h"
#include "skin/controls/DropFiles.h"
#include "player/Player.h"

namespace lkv {

namespace video {

// Turns mouse and key input on a video window into zoom, pan and full-screen requests. Each zoom
// or pan first reloads the control from the slot through SyncZoom, changes it and writes the
// result back, so the slot's zoom counts and not the widget's copy. Full-screen changes go through
// owner_, which may be null and is tested before use. Slot 0 may switch only while its player is
// visible, but a window whose flag is 1 may also switch once no player is left.
bool MaySwitchFullScreen(int slot, bool hasPlayer, bool playerVisible, int fullScreenFlag) {
    return (slot == 0 && hasPlayer && playerVisible) || (fullScreenFlag == 1 && !hasPlayer);
}

// The slot sits in the high 16 bits: 0x00010000 gives slot 1 and 0x00000001 gives slot 0. Another
// value there, such as 0xFFFF, means no slot is full screen.
std::optional<int> FullScreenSlot(std::uint32_t state) {
    const int slot = int(state >> 16);
    if (slot == 0 || slot == 1) return slot;
    return std::nullopt;
}

QString ZoomText(double factor) { return QStringLiteral("zoom X %1").arg(factor, 0, 'f', 1); }

}  // namespace video

MovieWndDlg::MovieWndDlg(QWidget* parent) : QWidget(parent) {
    // Moves must arrive with no button held, because mouseMoveEvent also uses them to reveal the
    // control panel.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // The picture is most of the window: files dropped on it open as
    // anywhere else on the frame.
    AcceptFileDrops(this);
    zoomText_ = new QLabel(this);
    zoomText_->setObjectName("zoomText");
    zoomText_->setStyleSheet("QLabel { color: rgb(141, 236, 255); background: rgba(0, 0, 0, 160); "
                             "font: bold 16px 'Arial'; padding: 4px 8px; }");
    // Wheel and drag events over the label must still reach this window.
    zoomText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    zoomText_->hide();
    zoomTextTimer_ = new QTimer(this);
    zoomTextTimer_->setSingleShot(true);
    zoomTextTimer_->setInterval(1500);
    connect(zoomTextTimer_, &QTimer::timeout, zoomText_, &QWidget::hide);
}

void MovieWndDlg::SyncZoom() {
    const QSize shape = SlotPictureShape(slot_);
    // Until a picture shape is known the window's own size stands in, so the whole window counts
    // as picture.
    zoom_.SetGeometry(size(), shape.isEmpty() ? size() : shape);
    zoom_.Set(SlotPictureZoom(slot_));
}

void MovieWndDlg::ApplyZoom() {
    SetSlotPictureZoom(slot_, zoom_.Zoom());
    zoomText_->setText(video::ZoomText(zoom_.Zoom().factor));
    zoomText_->adjustSize();
    zoomText_->move(12, 12);
    zoomText_->show();
    zoomText_->raise();
    // Starting a running timer again restarts it, so the label stays until 1.5 seconds after the
    // last step.
    zoomTextTimer_->start();
}

bool MovieWndDlg::ZoomKey(int key) {
    if (slot_ < 0 || !owner_ || !owner_->HasPlayer()) return false;
    SyncZoom();
    bool changed = false;
    switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: changed = zoom_.StepAboutCentre(1); break;
        case Qt::Key_Minus: changed = zoom_.StepAboutCentre(-1); break;
        case Qt::Key_0:
            // Read before the reset, which would wipe out the answer.
            changed = zoom_.Zoom().Zoomed();
            zoom_.Reset();
            break;
        default: return false;
    }
    if (changed) ApplyZoom();
    // A zoom key at its limit is still consumed, though no label appears.
    return true;
}

void MovieWndDlg::wheelEvent(QWheelEvent* e) {
    if (slot_ < 0 || !owner_ || !owner_->HasPlayer()) return QWidget::wheelEvent(e);
    SyncZoom();
    // Qt reports 120 for a usual wheel notch, so a fine wheel's 60 counts as half a notch.
    if (zoom_.Wheel(e->angleDelta().y() / 120.0, e->position())) ApplyZoom();
    e->accept();
}

void MovieWndDlg::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) zoom_.BeginDrag(e->position());
    QWidget::mousePressEvent(e);
}

void MovieWndDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) zoom_.EndDrag();
    QWidget::mouseReleaseEvent(e);
}

void MovieWndDlg::SetOwner(VideoWindowOwner* owner, int slot) {
    owner_ = owner;
    slot_ = slot;
}

// While the engine's renderer is attached it paints this window itself; what
// reaches here is the time nothing is open.
void MovieWndDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

bool MovieWndDlg::ToggleFullScreen() {
    const bool hasPlayer = owner_ && owner_->HasPlayer();
    const bool visible = owner_ && owner_->PlayerVisible();
    if (!owner_ || !video::MaySwitchFullScreen(slot_, hasPlayer, visible, fullScreenFlag_)) return false;
    fullScreenFlag_ = fullScreenFlag_ ? 0 : 1;
    owner_->SetFullScreen(fullScreenFlag_, slot_);
    return true;
}

void MovieWndDlg::mouseDoubleClickEvent(QMouseEvent* e) {
    ToggleFullScreen();
    QWidget::mouseDoubleClickEvent(e);
}

void MovieWndDlg::mouseMoveEvent(QMouseEvent* e) {
    if (zoom_.Dragging() && (e->buttons() & Qt::LeftButton) && owner_ && owner_->HasPlayer()) {
        SyncZoom();
        // Goes straight to the slot instead of through ApplyZoom, since a pan leaves the factor
        // unchanged and needs no label.
        if (zoom_.DragTo(e->position())) SetSlotPictureZoom(slot_, zoom_.Zoom());
    }
    if (owner_ && view::RevealsControlPanel(video::FullScreenSlot(FullScreenState().load()), slot_,
                                            int(e->position().y()), owner_->FullScreenMonitorHeight()))
        owner_->RevealControlPanel(this);
    QWidget::mouseMoveEvent(e);
}

void MovieWndDlg::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape never close anything here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    if (ZoomKey(e->key())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MovieWndDlg::keyReleaseEvent(QKeyEvent* e) {
    // A held key sends repeated releases; only the real one may leave full screen.
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat()) {
        if (video::FullScreenSlot(FullScreenState().load()) && owner_) owner_->SetFullScreen(0, slot_);
        DebugLine("VK_ESCAPE!!!!!!!!!!!!!!!!");
        e->accept();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

}  // namespace lkv
