// SPDX-License-Identifier: GPL-3.0-or-later
// The operations the main view calls on a player.

#include <algorithm>
#include <cmath>

#include "player/EngineState.h"

namespace lkv {

using namespace engine;

// Turns the main view's requests into flags on VideoState and wakes the thread that acts on them:
// the refresh for pictures, the reader for seeks and pauses. Speed changes and seeks share the
// seek fields, where seekRequest is set last. The position and statistics calls only read the
// state. Each operation accepts a null player and then does nothing or returns a neutral value.
void SetVisible(VideoState* vs, bool visible) {
    if (!vs) return;
    vs->visible = visible ? 1 : 0;
    if (visible) vs->refresh.Wake();
}

bool IsVisible(VideoState* vs) { return vs && vs->visible; }

// endReported is set by the engine's event loop when the end event arrives, so this can turn true
// slightly after the end was detected.
bool HasEnded(VideoState* vs) { return vs && vs->streamsReady == 1 && State().endReported[vs->slot & 1]; }

std::intptr_t PlayerIdentity(VideoState* vs) { return vs ? vs->identity : 0; }

void Resume(VideoState* vs) {
    if (!vs) return;
    EngineState& s = State();
    const int slot = vs->slot & 1;
    vs->playbackSpeed = 1.0;
    vs->pauseAfterFrame = 0;
    vs->noWait = 0;
    s.redrawPending[slot] = 0;
    // The event loop clears paused under the picture mutex and restarts the frame timer, so
    // playback is not yet running when this returns.
    PushEvent(kResumeEvent, vs);
    // A pending redraw on a suspended slot tells PollRecoverRenderers that the suspension was
    // noticed; recovery waits for both slots.
    if (s.rendererSuspended[slot]) s.redrawPending[slot] = 1;
}

// Pauses directly, without an event, unlike Resume. The reader is woken so that it sees the new
// state.
void HoldPaused(VideoState* vs) {
    if (!vs) return;
    vs->paused = 1;
    vs->noWait = 0;
    WakeReader(*vs);
    EngineState& s = State();
    if (s.rendererSuspended[vs->slot & 1]) s.redrawPending[vs->slot & 1] = 1;
}

void PauseOrStep(VideoState* vs) {
    if (!vs) return;
    vs->playbackSpeed = 1.0;
    vs->noWait = 1;
    // Set before the decoder wakes: it pauses again after the one picture it
    // decodes, never after a second.
    vs->pauseAfterFrame = 1;
    // When already paused, playback is released for a single picture; when playing, it runs on to
    // the next picture and stops there.
    if (vs->paused) TogglePause(*vs);
    vs->refresh.Wake();  // a picture waiting in the ring is shown at once
}

void SetSpeed(VideoState* vs, double speed) {
    // The negated comparison also refuses NaN, along with zero and negative speeds.
    if (!vs || !(speed > 0) || !std::isfinite(speed)) return;
    // While the sound was silent its queue kept the packets of the moment the
    // speed changed; back at normal speed both streams start again where the
    // picture stands, or the sound would trail it by the time spent fast.
    const bool resync =
        vs->playbackSpeed != 1.0 && speed == 1.0 && vs->hasAudio && vs->hasVideo && !vs->paused && !vs->seekRequest;
    vs->playbackSpeed = speed;
    if (resync) {
        // Seconds to microseconds: a picture clock of 12.5 gives 12500000. A negative clock counts
        // as the start.
        vs->seekTarget = std::int64_t(std::max(0.0, VideoClock(*vs)) * AV_TIME_BASE);
        vs->seekRelative = 0;
        vs->seekFlags = 0;
        vs->seekRequest = 1;
    }
    // The sample-count correction state; the audio thread never reads it.
    vs->audioDiffAccumulator = 0;
    vs->audioDiffCount = 0;
    vs->noWait = 0;
    vs->refresh.Wake();
    WakeReader(*vs);
    RequestRedraw(vs);
}

void SeekToFraction(VideoState* vs, double fraction) {
    if (!vs || !std::isfinite(fraction)) return;
    // While a seek is pending a new one is dropped, so its target is not changed under the reader.
    if (vs->seekRequest) return;
    // An unknown length counts as 0, which makes any fraction seek to the start. With 600 s, a
    // fraction of 0.25 gives 150000000 µs.
    const double duration = vs->duration == AV_NOPTS_VALUE ? 0.0 : double(vs->duration);
    const auto target = std::int64_t(std::max(0.0, fraction * duration));
    vs->seekTarget = target;
    vs->seekRelative = 0;
    vs->seekFlags = 0;
    vs->seekRequest = 1;
    WakeReader(*vs);
}

namespace {

bool PositionUnknown(const VideoState* vs) { return !vs || vs->streamsReady != 1 || State().endReported[vs->slot & 1]; }

double Position(const VideoState& vs) { return vs.hasVideo ? VideoClock(vs) : AudioClock(vs); }

}  // namespace

// Whole seconds, rounded down: 12.9 gives 12. The result is -1 before the streams are ready and
// after the end was reported.
std::int64_t GetPositionSeconds(VideoState* vs) {
    if (PositionUnknown(vs)) return -1;
    const double clock = Position(*vs);
    return clock < 0 ? 0 : std::int64_t(clock);
}

// Position over length, so 150 s of 600 s gives 0.25; -1 also when the length is unknown or not
// positive.
double GetPositionFraction(VideoState* vs) {
    if (PositionUnknown(vs) || vs->duration == AV_NOPTS_VALUE || vs->duration <= 0) return -1;
    const double clock = Position(*vs);
    return clock < 0 ? 0 : clock * 1000000.0 / double(vs->duration);
}

void RequestRedraw(VideoState* vs) {
    if (!vs) return;
    EngineState& s = State();
    const int slot = vs->slot & 1;
    // Unsigned subtraction stays right when the tick counter wraps: 0x10 minus 0xFFFFFFF0 is 32
    // ms.
    const std::uint32_t age = Ticks() - s.lastPresentTick[slot];
    // A slot that presented within 200 ms while playing will soon draw again by itself. Below half
    // speed the next picture may be long in coming, so the refresh is asked to present in between.
    if (!vs->paused && age <= 200 && !s.endFlags[slot]) {
        if (vs->playbackSpeed.load() < 0.5) {
            vs->deferredPresent = 1;
            vs->refresh.Wake();
        }
        return;
    }
    PresentAgainOnSlot(slot);
}

void SetFullScreenMode(VideoState* vs, int mode) {
    if (!vs && mode != 0) return;  // nothing to show full screen
    EngineState& s = State();
    const int slot = vs ? (vs->slot & 1) : 0;
    if (!s.rendererSuspended[slot])
        if (auto renderer = Renderer(slot)) renderer->Overlays().RemoveOverlay(1);
    // The slot sits in the upper 16 bits and 1 in the lower: slot 1 gives 0x00010001. Leaving full
    // screen stores 0xFFFF0000, which matches neither slot.
    s.fullScreenState = mode == 0 ? 0xFFFF0000u : ((std::uint32_t(slot) << 16) | 1u);
    if (!vs) return;
    PresentAgainOnSlot(slot);
}

PlayerStats GetPlayerStats(VideoState* vs) {
    PlayerStats stats;
    if (!vs) return stats;
    stats.picturesShown = vs->picturesShown;
    stats.earlyDrops = vs->earlyDrops;
    stats.lateDrops = vs->lateDrops;
    stats.displayedPts = vs->displayedPts;
    stats.samplesConsumed = vs->samplesConsumed;
    stats.consumedPosition = vs->consumedPosition;
    // consumedTime is in microseconds on the same clock as Now.
    stats.secondsSinceConsumed = Now() - double(vs->consumedTime.load()) / 1000000.0;
    stats.hasAudio = vs->hasAudio;
    if (stats.hasAudio && vs->targetBytesPerSecond > 0)
        stats.outputBufferSeconds = double(vs->hardwareBufferSize) / double(vs->targetBytesPerSecond);
    stats.hasVideo = vs->hasVideo;
    stats.durationSeconds = vs->duration == AV_NOPTS_VALUE ? 0 : double(vs->duration) / 1000000.0;
    if (vs->pictureMutex) {
        SDL_LockMutex(vs->pictureMutex);
        const int ring = vs->ringSize;
        SDL_UnlockMutex(vs->pictureMutex);
        // A seek has settled once no request is pending, settleCount is back at 0 and the ring
        // holds no picture. Without a picture mutex the field keeps its default.
        stats.seekSettled = !vs->seekRequest && vs->settleCount == 0 && ring == 0;
    }
    stats.seekFailed = vs->seekFailed;
    stats.readError = vs->readError;
    return stats;
}

}  // namespace lkv
