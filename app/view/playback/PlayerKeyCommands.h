// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player keys do (message 10020): the arrows jump 5 s through the
// open recording, F switches full screen as a double click on the picture
// does, '.' steps one picture as the step command does, Up and Down change
// the volume, M mutes, Page Down and Page Up play the next and previous
// recording, Home and End go to the first picture and the last second.
// Without widgets; the view answers the full-screen side.

#include <cstdint>

#include "app/view/playback/PlaybackController.h"
#include "platform/messages/PlayerKeys.h"

namespace lkv {

class FullScreenSwitch {
  public:
    virtual ~FullScreenSwitch() = default;
    // Into full screen or back, where the picture window's double click would.
    virtual void ToggleFullScreen() = 0;
};

// The picture's zoom keys, as the picture window takes them itself.
class PictureZoomKeys {
  public:
    virtual ~PictureZoomKeys() = default;
    virtual void ZoomKey(PlayerKey key) = 0;
};

// The keys of a trip's moments: its events, the I and O marks, a clip.
class MomentCommands {
  public:
    virtual ~MomentCommands() = default;
    virtual void PreviousEvent() = 0;
    virtual void NextEvent() = 0;
    virtual void MarkIn() = 0;
    virtual void MarkOut() = 0;
    virtual void SaveClip() = 0;
};

class PlayerKeyCommands {
  public:
    static constexpr double kSeekSeconds = 5;
    // Sixteen steps from silent to loudest.
    static constexpr int kVolumeStep = 8;

    PlayerKeyCommands(PlaybackController& playback, FullScreenSwitch& screen) : playback_(playback), screen_(screen) {}

    void Press(PlayerKey key);
    // 10020's wParam; a value that names no key does nothing.
    void OnKeyMessage(std::uintptr_t wParam);
    // Until set, the moment keys do nothing.
    void SetMoments(MomentCommands* moments) { moments_ = moments; }
    void SetZoom(PictureZoomKeys* zoom) { zoom_ = zoom; }

  private:
    PlaybackController& playback_;
    FullScreenSwitch& screen_;
    MomentCommands* moments_ = nullptr;
    PictureZoomKeys* zoom_ = nullptr;
};

}  // namespace lkv
