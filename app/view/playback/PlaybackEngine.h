// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's control surface (player/Player.h) behind EngineControl. The
// controller names players by their identity, so a call or a message for a
// player closed since reaches nothing.

#include <map>

#include "app/view/playback/PlaybackPorts.h"

namespace lkv {

struct VideoState;

class PlayerEngineControl final : public EngineControl {
  public:
    PlayerEngineControl() = default;
    ~PlayerEngineControl() override;
    PlayerEngineControl(const PlayerEngineControl&) = delete;
    PlayerEngineControl& operator=(const PlayerEngineControl&) = delete;

    // The engine's player of an identity; nullptr when it is not open.
    VideoState* Find(PlayerId player) const;

    PlayerId Open(const std::filesystem::path& folder, const std::string& fileName) override;
    void Close(PlayerId player) override;
    void SetVisible(PlayerId player, bool visible) override;
    void Resume(PlayerId player) override;
    void HoldPaused(PlayerId player) override;
    void PauseOrStep(PlayerId player) override;
    void SetSpeed(PlayerId player, double rate) override;
    void SeekToFraction(PlayerId player, double fraction) override;
    std::int64_t PositionSeconds(PlayerId player) override;
    double PositionFraction(PlayerId player) override;
    double DurationSeconds(PlayerId player) override;
    bool HasEnded(PlayerId player) override;
    void BlankVideo() override;
    void SetVolume(int volume) override;
    void SetBrightnessOffset(int offset) override;
    void BeginRecoverRenderers() override;
    RecoveryProgress PollRecoverRenderers() override;

  private:
    std::map<PlayerId, VideoState*> open_;
};

}  // namespace lkv
