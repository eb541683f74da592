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
    if (held != Qt::NoModifier) return std::nullopt;
    switch (key) {
        case Qt::Key_Left: return PlayerKey::kSeekBack;
        case Qt::Key_Right: return PlayerKey::kSeekForward;
        case Qt::Key_F: return PlayerKey::kFullScreen;
        case Qt::Key_Period: return PlayerKey::kStepFrame;
        case Qt::Key_I: return PlayerKey::kMarkIn;
        case Qt::Key_O: return PlayerKey::kMarkOut;
        case Qt::Key_C: return PlayerKey::kSaveClip;
        default: return std::nullopt;
    }
}

// A held F would switch back and forth at the repeat rate; a held C would
// open one clip dialog after another.
bool RepeatsWhenHeld(PlayerKey key) { return key != PlayerKey::kFullScreen && key != PlayerKey::kSaveClip; }

bool ForwardPlayerKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    const std::optional<PlayerKey> playerKey = PlayerKeyOf(key, modifiers);
    if (!playerKey) return false;
    if (!autoRepeat || RepeatsWhenHeld(*playerKey))
        SendToMainView({msg::WM_VIEW_PLAYER_KEY, static_cast<WParam>(*playerKey), 0});
    return true;
}

}  // namespace lkv
