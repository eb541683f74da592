// SPDX-License-Identifier: GPL-3.0-or-later
// The three clocks and the refresh step that decides when the next picture is
// shown and which late pictures are skipped.

#include <algorithm>
#include <cmath>

#include "platform/messages/DebugChannel.h"
#include "player/EngineState.h"

namespace lkv::engine {

double VideoClock(const VideoState& vs) {
    if (vs.paused) return vs.displayedPts;
    return vs.displayedPtsDrift + Now();
}

double AudioClock(const VideoState& vs) {
    if (vs.paused) return vs.audioPts;
    return vs.audioPtsDrift + Now();
}

// The sound leads only while it plays: at any other speed it is silent and
// its clock stands still, and following it would hold the pictures at normal
// speed.
double MasterClock(const VideoState& vs) {
    return vs.hasAudio && vs.playbackSpeed.load() == 1.0 ? AudioClock(vs) : VideoClock(vs);
}

void UpdateDisplayedPts(VideoState& vs, double pts, std::int64_t position) {
    vs.displayedPts = pts;
    vs.displayedPtsDrift = pts - Now();
    vs.displayedPosition = position;
    vs.lastFramePts = pts;
}

void TogglePause(VideoState& vs) {
    SDL_LockMutex(vs.pictureMutex);
    if (vs.paused) {
        const double now = Now();
        vs.frameTimer = vs.frameTimer + now + vs.displayedPtsDrift - vs.displayedPts;
        if (vs.readPauseResult != AVERROR(ENOSYS)) vs.displayedPts = vs.displayedPtsDrift + now;
        vs.displayedPtsDrift = vs.displayedPts - now;
    }
    vs.paused = vs.paused ? 0 : 1;
    SDL_CondBroadcast(vs.pictureCond);
    SDL_UnlockMutex(vs.pictureMutex);
    vs.refresh.Wake();
    WakeReader(vs);
}

double TargetDelay(const VideoState& vs, double delay) {
    if (!vs.hasAudio || vs.playbackSpeed.load() != 1.0) return delay;
    const double diff = VideoClock(vs) - MasterClock(vs);
    const double threshold = std::max(0.01, delay);
    if (std::fabs(diff) < 10) {
        if (diff <= -threshold)
            delay = 0;
        else if (diff >= threshold)
            delay = 2 * delay;
    }
    return delay;
}

namespace {

constexpr double kLongestRefreshWait = 0.1;  // s

void AdvanceRead(VideoState& vs) {
    vs.readIndex = (vs.readIndex + 1) % kPictureRingSize;
    SDL_LockMutex(vs.pictureMutex);
    --vs.ringSize;
    SDL_CondSignal(vs.pictureCond);
    SDL_UnlockMutex(vs.pictureMutex);
    NotifyReader(vs);  // the last picture may have gone
}

// With the ring empty while playing, the next picture is expected a frame
// after the last one: the ticker sleeps until then, and a picture the decoder
// queues before needs no wake of its own. kNever when it is due already or
// playing is not plain (the decoder then wakes the ticker).
double ExpectedNextPicture(const VideoState& vs, double now) {
    if (vs.paused || vs.noWait || vs.pauseAfterFrame || vs.settleCount != 0 || vs.lastFrameDuration <= 0) return kNever;
    const double due = vs.frameTimer + TargetDelay(vs, vs.lastFrameDuration / vs.playbackSpeed);
    return due > now ? std::min(due, now + kLongestRefreshWait) : kNever;
}

void DisplaySlot(VideoState& vs, int index) {
    EngineState& s = State();
    SDL_LockMutex(vs.pictureMutex);
    const bool allocated = vs.pictures[index].allocated;
    SDL_UnlockMutex(vs.pictureMutex);
    if (!allocated) return;
    const int slot = vs.slot & 1;
    s.lastPresentTick[slot] = Ticks();
    if (!vs.visible) return;
    {
        // The decoder writes the slot again only after this refresh passed it.
        std::lock_guard guard(vs.viewLock);
        if (vs.pictures[index].decoded->buf[0]) {
            av_frame_unref(vs.shownDecoded.get());
            av_frame_move_ref(vs.shownDecoded.get(), vs.pictures[index].decoded.get());
        }
    }
    if (s.rendererSuspended[slot]) {
        s.redrawPending[slot] = 1;
        return;
    }
    if (auto renderer = Renderer(slot)) {
        renderer->DisplayPicture(index);
        if (++vs.picturesShown == 1) DebugLine("engine: first picture of " + vs.fileName + " shown");
    }
    s.redrawPending[slot] = 0;
}

}  // namespace

double VideoRefresh(VideoState& vs) {
    if (!vs.hasVideo) return kNever;  // sound only: nothing to show
    // Until the player is shown its pictures wait in the ring: one passed now
    // would never reach the screen. SetVisible wakes the refresh.
    if (!vs.visible) return kNever;
    for (;;) {
        SDL_LockMutex(vs.pictureMutex);
        const int size = vs.ringSize;
        if (size == 0) {
            const double dropped = vs.lastDroppedPts;
            if (dropped != kNoPts && dropped > vs.lastFramePts) {
                UpdateDisplayedPts(vs, dropped, vs.lastDroppedPosition);
                vs.lastDroppedPts = kNoPts;
            }
            SDL_UnlockMutex(vs.pictureMutex);
            return ExpectedNextPicture(vs, Now());
        }
        PictureSlot& picture = vs.pictures[vs.readIndex];
        const bool skip = picture.skip;
        SDL_UnlockMutex(vs.pictureMutex);
        if (skip) {
            AdvanceRead(vs);
            continue;
        }

        const double candidate = picture.pts - vs.lastFramePts;
        if (candidate > 0 && candidate < 1.0) vs.lastFrameDuration = candidate;
        const double delay = TargetDelay(vs, vs.lastFrameDuration / vs.playbackSpeed);
        const double now = Now();
        if (!vs.noWait && now < vs.frameTimer + delay) {
            if (vs.deferredPresent.exchange(0)) PresentAgainOnSlot(vs.slot & 1);
            // The delay follows the master clock, which may move meanwhile:
            // look again at the latest after a short while.
            return std::min(vs.frameTimer + delay, now + kLongestRefreshWait);
        }
        SDL_LockMutex(vs.pictureMutex);
        if (delay > 0) vs.frameTimer = vs.frameTimer + delay * std::max(1.0, std::floor((now - vs.frameTimer) / delay));
        UpdateDisplayedPts(vs, picture.pts, picture.position);
        SDL_UnlockMutex(vs.pictureMutex);

        const double nextDuration =
            size == 2 ? vs.pictures[(vs.readIndex + 1) % kPictureRingSize].pts - picture.pts : picture.duration;
        if (vs.hasAudio && vs.playbackSpeed.load() == 1.0 && size == 2 && now > vs.frameTimer + nextDuration) {
            ++vs.lateDrops;
            AdvanceRead(vs);
            continue;
        }
        DisplaySlot(vs, vs.readIndex);
        AdvanceRead(vs);
        SDL_LockMutex(vs.pictureMutex);
        const bool more = vs.ringSize > 0;
        SDL_UnlockMutex(vs.pictureMutex);
        return more ? now : ExpectedNextPicture(vs, now);
    }
}

}  // namespace lkv::engine
