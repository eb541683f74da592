// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages/ReleasedKeyAction.h"

#include "platform/MessageIds.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"

namespace lkv {

// Turns raw key events into one call of act_ for each real release. Release stores the time and
// starts the one-shot timer; the timeout or a later event that is not a repeat leads to ActNow,
// while the press of a repeat pair cancels the waiting release. pendingRelease_ is the only state
// the calls share.
ReleasedKeyAction::ReleasedKeyAction(std::function<void()> act) : act_(std::move(act)) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    QObject::connect(&settle_, &QTimer::timeout, [this] { ActNow(); });
}

void ReleasedKeyAction::Press(unsigned long timestamp, bool autoRepeat) {
    if (!pendingRelease_) return;
    // The press of a repeat pair: the key is still down.
    if (autoRepeat || timestamp - *pendingRelease_ <= 1) {
        settle_.stop();
        pendingRelease_.reset();
        return;
    }
    // A new press of its own: the one before was a real release.
    ActNow();
}

void ReleasedKeyAction::Release(unsigned long timestamp, bool autoRepeat) {
    if (autoRepeat) return;
    // A second release settles the first one now, so neither is lost.
    if (pendingRelease_) ActNow();
    pendingRelease_ = timestamp;
    settle_.start();
}

SpaceToggleKey::SpaceToggleKey()
    : action_([] {
          if (SendToMainView({msg::WM_VIEW_TOGGLE_PLAY, 0, 0})) DebugLine("VK_SPACE!!!!!!!!!!!!!!!!");
      }) {}

bool SpaceToggleKey::Offer(bool press, int key, unsigned long timestamp, bool autoRepeat) {
    if (key != Qt::Key_Space) return false;
    if (press)
        action_.Press(timestamp, autoRepeat);
    else
        action_.Release(timestamp, autoRepeat);
    return true;
}

void ReleasedKeyAction::ActNow() {
    settle_.stop();
    if (!pendingRelease_) return;
    // Reset before the call, so that act_ finds nothing pending if it leads back here.
    pendingRelease_.reset();
    act_();
}

}  // namespace lkv
