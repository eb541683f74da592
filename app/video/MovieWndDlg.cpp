#include "app/video/MovieWndDlg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/video/VideoWindowOwner.h"
#include "app/view/layout/ControlPanelPlacement.h"
#include "platform/messages/DebugChannel.h"
#include "skin/controls/DropFiles.h"
#include "player/Player.h"

namespace lkv {

namespace video {

bool MaySwitchFullScreen(int slot, bool hasPlayer, bool playerVisible, int fullScreenFlag) {
    return (slot == 0 && hasPlayer && playerVisible) || (fullScreenFlag == 1 && !hasPlayer);
}

std::optional<int> FullScreenSlot(std::uint32_t state) {
    const int slot = int(state >> 16);
    if (slot == 0 || slot == 1) return slot;
    return std::nullopt;
}

}  // namespace video

MovieWndDlg::MovieWndDlg(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // The picture is most of the window: files dropped on it open as
    // anywhere else on the frame.
    AcceptFileDrops(this);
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
    QWidget::keyPressEvent(e);
}

void MovieWndDlg::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat()) {
        if (video::FullScreenSlot(FullScreenState().load()) && owner_) owner_->SetFullScreen(0, slot_);
        DebugLine("VK_ESCAPE!!!!!!!!!!!!!!!!");
        e->accept();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

}  // namespace lkv
