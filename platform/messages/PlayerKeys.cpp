#include "platform/messages/PlayerKeys.h"

#include "platform/MessageIds.h"
#include "platform/messages/MainViewHandle.h"

namespace lkv {

std::optional<PlayerKey> PlayerKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    // The number pad's keys carry their own flag; they count as the plain keys.
    if ((modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier) return std::nullopt;
    switch (key) {
        case Qt::Key_Left: return PlayerKey::kSeekBack;
        case Qt::Key_Right: return PlayerKey::kSeekForward;
        case Qt::Key_F: return PlayerKey::kFullScreen;
        case Qt::Key_Period: return PlayerKey::kStepFrame;
        default: return std::nullopt;
    }
}

// A held F would switch back and forth at the repeat rate.
bool RepeatsWhenHeld(PlayerKey key) { return key != PlayerKey::kFullScreen; }

bool ForwardPlayerKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    const std::optional<PlayerKey> playerKey = PlayerKeyOf(key, modifiers);
    if (!playerKey) return false;
    if (!autoRepeat || RepeatsWhenHeld(*playerKey))
        SendToMainView({msg::WM_VIEW_PLAYER_KEY, static_cast<WParam>(*playerKey), 0});
    return true;
}

}  // namespace lkv
