// SPDX-License-Identifier: GPL-3.0-or-later
// The end rule of the read thread.

#include "player/EndRule.h"

#include <algorithm>

#include "platform/messages/DebugChannel.h"
#include "player/EngineState.h"

namespace lkv::engine {

namespace {

// At the end, the longest sleep between two looks while playing: the end
// rule also depends on the clocks, which move without telling anyone.
constexpr double kEndLookInterval = 0.25;  // s

// The playing position in seconds; recordings without pictures play on the sound's clock.
double PositionClock(const VideoState& vs) { return vs.hasVideo ? VideoClock(vs) : AudioClock(vs); }

bool NearEndNow(const VideoState& vs) { return NearEnd(vs.duration, PositionClock(vs)); }

void Mute(VideoState& vs) {
    EngineState& s = State();
    const int volume = s.volume;
    if (volume != 0) s.savedVolume = volume;
    s.volume = 0;
    vs.mutedAtEnd = 1;
}

}  // namespace

void Unmute(VideoState& vs) {
    EngineState& s = State();
    if (vs.mutedAtEnd.exchange(0)) s.volume = s.savedVolume.load();
}

namespace {

// The decoder has given out its last picture since the last seek and the
// refresh has shown (or dropped) it.
bool LastPictureShown(const VideoState& vs) {
    if (!vs.hasVideo) return true;
    if (vs.videoDrainedGeneration != std::int64_t(vs.seekGeneration.load())) return false;
    SDL_LockMutex(vs.pictureMutex);
    const bool ringEmpty = vs.ringSize == 0;
    SDL_UnlockMutex(vs.pictureMutex);
    return ringEmpty;
}

// The output has run out of sound and had the time to play what it was
// handed last (the two device buffers the clock counts).
bool SoundPlayedOut(const VideoState& vs) {
    if (!vs.hasAudio) return true;
    if (!vs.audioDry || vs.audioQueue.Count() != 0) return false;
    const double buffered = 2.0 * double(vs.hardwareBufferSize) / double(vs.targetBytesPerSecond);
    return Now() - double(vs.consumedTime.load()) / 1000000.0 >= buffered;
}

}  // namespace

bool ApplyEndRule(VideoState& vs) {
    EngineState& s = State();
    const int slot = vs.slot & 1;
    const bool queuesEmpty = vs.audioQueue.Count() == 0 && vs.videoQueue.Count() == 0;
    // The end comes after the last picture and the last sound, not when the
    // last packets leave the queues: the decoder and the ring still hold pictures then.
    if (queuesEmpty && LastPictureShown(vs) && SoundPlayedOut(vs)) {
        if (NearEndNow(vs)) {
            s.endFlags[slot] = 1;
            PauseAudioOutput(vs, true);
            Mute(vs);
            if (s.endFlags[slot ^ 1]) {
                DebugLine("(1)EOF!!!!!!!!!!!!!!!!!!!");
                PauseAudioOutput(vs, true);
                Mute(vs);
                return true;
            }
        } else {
            PauseAudioOutput(vs, false);
            Unmute(vs);
        }
    }
    if (vs.playbackSpeed.load() != 1.0 && vs.videoQueue.Count() == 0 && LastPictureShown(vs) && NearEndNow(vs)) {
        s.endFlags[slot] = 1;
        if (s.endFlags[slot ^ 1]) {
            DebugLine("(2)EOF!!!!!!!!!!!!!!!!!!!");
            return true;
        }
    }
    return false;
}

double EndDeadline(const VideoState& vs) {
    if (vs.paused) return kNever;
    double deadline = Now() + kEndLookInterval;
    if (vs.hasAudio && vs.audioDry && vs.targetBytesPerSecond > 0) {
        const double playedOut = double(vs.consumedTime.load()) / 1000000.0 +
                                 2.0 * double(vs.hardwareBufferSize) / double(vs.targetBytesPerSecond) + 0.001;
        deadline = std::min(deadline, std::max(playedOut, Now()));
    }
    return deadline;
}

// One waiting is enough: while
// playback is paused at the end nobody takes them, and a new one every pass
// would grow the queue without bound. A drained video decoder needs none.
void PutEndPackets(VideoState& vs) {
    AVPacket* empty = av_packet_alloc();
    if (!empty) return;
    if (vs.hasVideo && vs.videoQueue.Count() == 0 &&
        vs.videoDrainedGeneration != std::int64_t(vs.seekGeneration.load())) {
        empty->stream_index = vs.videoStreamIndex;
        vs.videoQueue.Put(empty);
    }
    if (vs.hasAudio && vs.audioCodec && (vs.audioCodec->codec->capabilities & AV_CODEC_CAP_DELAY) &&
        vs.audioQueue.Count() == 0) {
        empty->stream_index = vs.audioStreamIndex;
        vs.audioQueue.Put(empty);
    }
    av_packet_free(&empty);
}

bool NearEnd(std::int64_t durationMicroseconds, double positionSeconds) {
    if (durationMicroseconds == AV_NOPTS_VALUE || durationMicroseconds <= 0) return true;
    return double(durationMicroseconds) - positionSeconds * 1000000.0 < double(kEndDistance);
}

}  // namespace lkv::engine
