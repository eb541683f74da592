// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/PlaybackEngine.h"

#include "player/Player.h"

namespace lkv {

// Keeps a map from each player's identity to the engine's player and turns calls that name an
// identity into engine calls on that pointer. Open adds an entry once the engine has opened the
// file, Close takes it out, and the destructor closes whatever is still in the map. Volume,
// brightness, blanking and renderer recovery belong to no single player, so they go to the engine
// without a lookup.
PlayerEngineControl::~PlayerEngineControl() {
    for (const auto& [id, player] : open_) ClosePlayer(player);
}

VideoState* PlayerEngineControl::Find(PlayerId player) const {
    const auto it = open_.find(player);
    return it == open_.end() ? nullptr : it->second;
}

PlayerId PlayerEngineControl::Open(const std::filesystem::path& folder, const std::string& fileName) {
    // The renderers count pictures from the start of each recording.
    for (int slot : {0, 1})
        if (const std::shared_ptr<IRenderable> renderer = EngineRenderer(slot)) renderer->ResetPictureIndexes();
    // The picture counts are reset before this call, so pictures of the new recording are not
    // counted on from the last one. They stay reset even when the open fails; the map is then
    // unchanged.
    VideoState* player = OpenPlayer(folder, fileName);
    if (!player) return kNoPlayer;
    const PlayerId id = PlayerIdentity(player);
    open_[id] = player;
    return id;
}

void PlayerEngineControl::Close(PlayerId player) {
    const auto it = open_.find(player);
    if (it == open_.end()) return;
    VideoState* state = it->second;
    // The pointer is copied first because erasing ends the iterator. The entry goes before the
    // player does, so Find cannot return a player that is being closed.
    open_.erase(it);
    ClosePlayer(state);
}

// The engine's calls take a null player as "nothing to do".
void PlayerEngineControl::SetVisible(PlayerId player, bool visible) { lkv::SetVisible(Find(player), visible); }
void PlayerEngineControl::Resume(PlayerId player) { lkv::Resume(Find(player)); }
void PlayerEngineControl::HoldPaused(PlayerId player) { lkv::HoldPaused(Find(player)); }
void PlayerEngineControl::PauseOrStep(PlayerId player) { lkv::PauseOrStep(Find(player)); }
void PlayerEngineControl::SetSpeed(PlayerId player, double rate) { lkv::SetSpeed(Find(player), rate); }
void PlayerEngineControl::SeekToFraction(PlayerId player, double fraction) {
    lkv::SeekToFraction(Find(player), fraction);
}
std::int64_t PlayerEngineControl::PositionSeconds(PlayerId player) { return GetPositionSeconds(Find(player)); }
double PlayerEngineControl::PositionFraction(PlayerId player) { return GetPositionFraction(Find(player)); }
double PlayerEngineControl::DurationSeconds(PlayerId player) { return GetPlayerStats(Find(player)).durationSeconds; }
bool PlayerEngineControl::HasEnded(PlayerId player) { return lkv::HasEnded(Find(player)); }
void PlayerEngineControl::BlankVideo() { lkv::BlankVideo(0); }
void PlayerEngineControl::SetVolume(int volume) { EngineVolume().store(volume); }
void PlayerEngineControl::SetBrightnessOffset(int offset) {
    // The offset is stored before the redraws, which would otherwise paint with the old value.
    EngineBrightnessOffset(0).store(offset);
    // A paused picture follows the slider too, and a print then uses it.
    for (const auto& [id, player] : open_) RedrawPicture(player);
}
void PlayerEngineControl::BeginRecoverRenderers() { lkv::BeginRecoverRenderers(); }

RecoveryProgress PlayerEngineControl::PollRecoverRenderers() {
    switch (lkv::PollRecoverRenderers()) {
        case RecoveryStatus::kIdle: return RecoveryProgress::kIdle;
        case RecoveryStatus::kPending: return RecoveryProgress::kPending;
        case RecoveryStatus::kDone: return RecoveryProgress::kDone;
        case RecoveryStatus::kFailed: return RecoveryProgress::kFailed;
    }
    // Reached only for a value outside the four above. It counts as a failure, so a caller that
    // polls does not wait forever.
    return RecoveryProgress::kFailed;
}

}  // namespace lkv
