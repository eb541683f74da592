// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages/PlayerKeys.h"

#include "platform/MessageIds.h"
#include "platform/messages/MainViewHandle.h"

namespace lkv {

std::optional<PlayerKey> PlayerKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    // The number pad's keys carry their own flag; they count as the plain keys.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (held == Qt::ControlModifier) {
        if (key == Qt::Key_Left) return PlayerKey::kPreviousEvent;
        if (key == Qt::Key_Right) return PlayerKey::kNextEvent;
        return std::nullopt;
    }
    // '+' takes Shift on many keyboards.
    if (key == Qt::Key_Plus && (held == Qt::NoModifier || held == Qt::ShiftModifier)) return PlayerKey::kZoomIn;
    if (held != Qt::NoModifier) return std::nullopt;
    switch (key) {
        case Qt::Key_Equal: return PlayerKey::kZoomIn;
        case Qt::Key_Minus: return PlayerKey::kZoomOut;
        case Qt::Key_0: return PlayerKey::kZoomReset;
        case Qt::Key_Left: return PlayerKey::kSeekBack;
        case Qt::Key_Right: return PlayerKey::kSeekForward;
        case Qt::Key_F: return PlayerKey::kFullScreen;
        case Qt::Key_Period: return PlayerKey::kStepFrame;
        case Qt::Key_Up: return PlayerKey::kVolumeUp;
        case Qt::Key_Down: return PlayerKey::kVolumeDown;
        case Qt::Key_M: return PlayerKey::kMute;
        case Qt::Key_PageDown: return PlayerKey::kNextRecording;
        case Qt::Key_PageUp: return PlayerKey::kPreviousRecording;
        case Qt::Key_Home: return PlayerKey::kToStart;
        case Qt::Key_End: return PlayerKey::kToEnd;
        case Qt::Key_I: return PlayerKey::kMarkIn;
        case Qt::Key_O: return PlayerKey::kMarkOut;
        case Qt::Key_C: return PlayerKey::kSaveClip;
        default: return std::nullopt;
    }
}

// A held F or M would switch back and forth at the repeat rate, a held C
// would open one clip dialog after another, and a held Page Down would run
// through the whole card.
bool RepeatsWhenHeld(PlayerKey key) {
    switch (key) {
        case PlayerKey::kFullScreen:
        case PlayerKey::kMute:
        case PlayerKey::kSaveClip:
        case PlayerKey::kNextRecording:
        case PlayerKey::kPreviousRecording: return false;
        default: return true;
    }
}

bool MovesInAList(PlayerKey key) {
    switch (key) {
        case PlayerKey::kVolumeUp:
        case PlayerKey::kVolumeDown:
        case PlayerKey::kNextRecording:
        case PlayerKey::kPreviousRecording:
        case PlayerKey::kToStart:
        case PlayerKey::kToEnd: return true;
        default: return false;
    }
}

bool ForwardPlayerKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool keepListKeys) {
    const std::optional<PlayerKey> playerKey = PlayerKeyOf(key, modifiers);
    if (!playerKey || (keepListKeys && MovesInAList(*playerKey))) return false;
    if (!autoRepeat || RepeatsWhenHeld(*playerKey))
        SendToMainView({msg::WM_VIEW_PLAYER_KEY, static_cast<WParam>(*playerKey), 0});
    return true;
}

}  // namespace lkv
