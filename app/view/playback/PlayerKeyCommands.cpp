// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/PlayerKeyCommands.h"

namespace lkv {

// Routes each player key to the object that carries it out: the playback controller, the
// full-screen switch, the moment commands or the picture zoom. OnKeyMessage turns a message's
// number into a key and passes it to Press if it is a listed one. The controller and the switch
// are references and must outlive this object; the other two are pointers that may be null, and
// their keys are then dropped.
void PlayerKeyCommands::Press(PlayerKey key) {
    switch (key) {
        case PlayerKey::kSeekBack: playback_.SeekBySeconds(-kSeekSeconds); return;
        case PlayerKey::kSeekForward: playback_.SeekBySeconds(kSeekSeconds); return;
        case PlayerKey::kFullScreen: screen_.ToggleFullScreen(); return;
        case PlayerKey::kStepFrame: playback_.Step(); return;
        case PlayerKey::kVolumeUp: playback_.StepVolume(kVolumeStep); return;
        case PlayerKey::kVolumeDown: playback_.StepVolume(-kVolumeStep); return;
        case PlayerKey::kMute: playback_.ToggleMute(); return;
        case PlayerKey::kNextRecording: playback_.Next(); return;
        case PlayerKey::kPreviousRecording: playback_.Previous(); return;
        case PlayerKey::kToStart: playback_.SeekToStart(); return;
        case PlayerKey::kToEnd: playback_.SeekToEnd(); return;
        case PlayerKey::kPreviousEvent:
            // Tested at each press, since SetMoments can set or clear the pointer at any time
            // between two keys.
            if (moments_) moments_->PreviousEvent();
            return;
        case PlayerKey::kNextEvent:
            if (moments_) moments_->NextEvent();
            return;
        case PlayerKey::kMarkIn:
            if (moments_) moments_->MarkIn();
            return;
        case PlayerKey::kMarkOut:
            if (moments_) moments_->MarkOut();
            return;
        case PlayerKey::kSaveClip:
            if (moments_) moments_->SaveClip();
            return;
        case PlayerKey::kZoomIn:
        case PlayerKey::kZoomOut:
        case PlayerKey::kZoomReset:
            // The three zoom keys share one call; the key goes along so that the receiver can tell
            // them apart.
            if (zoom_) zoom_->ZoomKey(key);
            return;
    }
}

void PlayerKeyCommands::OnKeyMessage(std::uintptr_t wParam) {
    // The cast checks nothing, so the cases do: a number that matches none of them leaves the
    // switch without effect. A new key needs a case here as well as in Press, or its message does
    // nothing.
    switch (static_cast<PlayerKey>(wParam)) {
        case PlayerKey::kSeekBack:
        case PlayerKey::kSeekForward:
        case PlayerKey::kFullScreen:
        case PlayerKey::kStepFrame:
        case PlayerKey::kVolumeUp:
        case PlayerKey::kVolumeDown:
        case PlayerKey::kMute:
        case PlayerKey::kNextRecording:
        case PlayerKey::kPreviousRecording:
        case PlayerKey::kToStart:
        case PlayerKey::kToEnd: Press(static_cast<PlayerKey>(wParam)); return;
        case PlayerKey::kPreviousEvent:
        case PlayerKey::kNextEvent:
        case PlayerKey::kMarkIn:
        case PlayerKey::kMarkOut:
        case PlayerKey::kSaveClip:
        case PlayerKey::kZoomIn:
        case PlayerKey::kZoomOut:
        case PlayerKey::kZoomReset: Press(static_cast<PlayerKey>(wParam)); return;
    }
}

}  // namespace lkv
