#include "app/view/playback/PlayerKeyCommands.h"

namespace lkv {

void PlayerKeyCommands::Press(PlayerKey key) {
    switch (key) {
        case PlayerKey::kSeekBack: playback_.SeekBySeconds(-kSeekSeconds); return;
        case PlayerKey::kSeekForward: playback_.SeekBySeconds(kSeekSeconds); return;
        case PlayerKey::kFullScreen: screen_.ToggleFullScreen(); return;
        case PlayerKey::kStepFrame: playback_.Step(); return;
    }
}

void PlayerKeyCommands::OnKeyMessage(std::uintptr_t wParam) {
    switch (static_cast<PlayerKey>(wParam)) {
        case PlayerKey::kSeekBack:
        case PlayerKey::kSeekForward:
        case PlayerKey::kFullScreen:
        case PlayerKey::kStepFrame: Press(static_cast<PlayerKey>(wParam)); return;
    }
}

}  // namespace lkv
