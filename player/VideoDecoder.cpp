// SPDX-License-Identifier: GPL-3.0-or-later
// The video component: decoder, decode thread, accurate seek settling and
// conversion of every picture to the size it is shown at.

#include <atomic>
#include <cmath>
#include <cstdio>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "player/EngineState.h"
#include "player/PictureConvert.h"

namespace lkv::engine {

namespace {

bool RingAborted(const VideoState& vs) { return vs.abortRequest || vs.videoQueue.Aborted(); }

// Seconds one picture stays on screen, from the stream's frame rate.
double FrameDelay(const VideoState& vs, const AVFrame* frame) {
    double base = 0;
    const AVRational rate = av_guess_frame_rate(vs.formatContext, vs.videoStream, nullptr);
    if (rate.num > 0 && rate.den > 0)
        base = av_q2d(av_inv_q(rate));
    else if (vs.videoCodec->time_base.num > 0 && vs.videoCodec->time_base.den > 0)
        base = av_q2d(vs.videoCodec->time_base);
    else
        base = 0.04;
    return base * (1.0 + frame->repeat_pict / 2.0);
}

void HandleFlush(VideoState& vs) {
    vs.flushedGeneration = vs.seekGeneration;
    avcodec_flush_buffers(vs.videoCodec);
    // A picture without its own pts (or at pts 0, the recording's start)
    // takes the video clock: after a seek that is the target, not the
    // position the seek left.
    vs.videoClock = double(vs.seekTarget.load()) / AV_TIME_BASE;
    SDL_LockMutex(vs.pictureMutex);
    for (PictureSlot& slot : vs.pictures) slot.skip = true;
    if (vs.ringSize > 0) vs.refresh.Wake();  // the refresh passes the skipped pictures
    while (vs.ringSize > 0 && !RingAborted(vs)) SDL_CondWaitTimeout(vs.pictureCond, vs.pictureMutex, 10);
    vs.lastFramePts = kNoPts;
    vs.displayedPosition = -1;
    vs.lastFrameDuration = 0;
    vs.frameTimer = Now();
    vs.lastDroppedPts = kNoPts;
    SDL_UnlockMutex(vs.pictureMutex);
    vs.refresh.Wake();
}

// True when a decoded frame (pts in stream units) is dropped because the
// video runs behind the master clock.
bool DropEarly(VideoState& vs, std::int64_t pts, std::int64_t position) {
    if (!vs.hasAudio) return false;
    bool drop = false;
    SDL_LockMutex(vs.pictureMutex);
    const double lastPts = vs.lastFramePts;
    if (lastPts != kNoPts && pts != 0) {
        const double clockDiff = VideoClock(vs) - MasterClock(vs);
        const double dpts = av_q2d(vs.videoStream->time_base) * double(pts);
        const double ptsDiff = dpts - lastPts;
        if (std::fabs(clockDiff) < 10 && ptsDiff > 0 && ptsDiff < 10 && clockDiff + ptsDiff - vs.filterDelay < 0) {
            vs.lastDroppedPosition = position;
            vs.lastDroppedPts = dpts;
            ++vs.earlyDrops;
            drop = true;
        }
    }
    SDL_UnlockMutex(vs.pictureMutex);
    return drop;
}

// Accurate seek: while settling, pictures before the target are decoded but
// not shown; the target is compared in milliseconds on both sides. Returns
// false for a picture to skip; sets reachedTarget for the one at the target.
bool SettleOnTarget(VideoState& vs, const AVFrame* frame, std::int64_t pts, bool& reachedTarget) {
    reachedTarget = false;
    const int settle = vs.settleCount;
    if (settle == 4) {
        const double timeBase = av_q2d(vs.videoStream->time_base);
        const double ptsMs = double(pts) * timeBase * 1000.0;
        const double targetMs = double(vs.seekTarget.load()) / 1000.0;
        const double halfFrameMs = FrameDelay(vs, frame) * 500.0;
        // The picture nearest the target: the first whose middle lies past it.
        if (ptsMs + halfFrameMs <= targetMs) return false;
        reachedTarget = true;
    } else if (settle > 0) {
        vs.settleCount = settle - 1;
    }
    return true;
}

// An image of the size and the surface's format that nothing else holds: the
// renderer keeps at most its two surfaces and the picture on screen.
QImage& WritablePicture(VideoState& vs, QSize size) {
    constexpr std::size_t kStoreSize = 4;
    const QImage::Format format = SurfaceImageFormat();
    QImage* free = nullptr;
    for (QImage& picture : vs.pictureStore) {
        if (!picture.isDetached()) continue;
        // Pairs with the release of the last other holder's reference.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (picture.size() == size && picture.format() == format) return picture;
        if (!free) free = &picture;
    }
    QImage fresh(size, format);
    // One of another size (the window was resized) makes room for it.
    if (free) return *free = std::move(fresh);
    if (vs.pictureStore.size() < kStoreSize) return vs.pictureStore.emplace_back(std::move(fresh));
    // All still held (a renderer that keeps more): the oldest is replaced.
    vs.pictureStore.front() = std::move(fresh);
    return vs.pictureStore.front();
}

// The zoom's part of the picture and the size it is shown at, straight from
// the decoded picture to the window in one step.
struct Placement {
    QRect crop;
    QSize size;
};

Placement PlacementFor(const VideoState& vs, const AVFrame& frame, const IRenderable* renderer) {
    PictureZoom zoom;
    {
        std::lock_guard guard(vs.viewLock);
        zoom = vs.zoom;
    }
    Placement placement;
    placement.crop = ZoomCrop(QSize(frame.width, frame.height), zoom);
    placement.size = renderer ? renderer->PictureSizeFor(DisplayShape(frame, placement.crop))
                              : QSize(kSurfaceWidth, kSurfaceHeight);
    if (placement.size.isEmpty()) placement.size = QSize(kSurfaceWidth, kSurfaceHeight);
    return placement;
}

// Waits for room in the ring, converts and uploads. False ends the thread.
bool QueuePicture(VideoState& vs, const AVFrame* frame, double pts, std::int64_t position) {
    EngineState& s = State();
    if (pts == 0)
        pts = vs.videoClock;
    else
        vs.videoClock = pts;
    const double frameDelay = FrameDelay(vs, frame);
    vs.videoClock = vs.videoClock + frameDelay;

    SDL_LockMutex(vs.pictureMutex);
    while (vs.ringSize > 0 && !RingAborted(vs)) SDL_CondWait(vs.pictureCond, vs.pictureMutex);
    PictureSlot& slot = vs.pictures[vs.writeIndex];
    if (!RingAborted(vs) && (!slot.allocated || slot.reallocate)) {
        slot.allocated = false;
        PushEvent(kAllocPictureEvent, &vs);
        while (!slot.allocated && !RingAborted(vs)) SDL_CondWait(vs.pictureCond, vs.pictureMutex);
    }
    const bool aborted = RingAborted(vs);
    SDL_UnlockMutex(vs.pictureMutex);
    if (aborted) return false;

    if (frame->pict_type == AV_PICTURE_TYPE_NONE) return true;
    slot.sourceFormat = frame->format;
    const int playerSlot = vs.slot & 1;
    const std::shared_ptr<IRenderable> renderer = s.rendererSuspended[playerSlot] ? nullptr : Renderer(playerSlot);
    const Placement placement = PlacementFor(vs, *frame, renderer.get());
    QImage& picture = WritablePicture(vs, placement.size);
    if (!ConvertPicture(vs.scaler, *frame, placement.crop, picture)) return true;
    av_frame_unref(slot.decoded.get());
    if (av_frame_ref(slot.decoded.get(), frame) < 0) av_frame_unref(slot.decoded.get());

    if (s.rendererSuspended[playerSlot]) {
        s.redrawPending[playerSlot] = 1;
    } else if (renderer) {
        renderer->UploadSharedPicture(vs.writeIndex, picture, s.brightness[playerSlot]);
    }
    slot.pts = pts;
    slot.duration = frameDelay;
    slot.position = position;
    SDL_LockMutex(vs.pictureMutex);
    slot.skip = false;
    vs.writeIndex = (vs.writeIndex + 1) % kPictureRingSize;
    ++vs.ringSize;
    SDL_UnlockMutex(vs.pictureMutex);
    vs.refresh.Nudge();
    return true;
}

// Woken under the picture mutex by whatever ends the pause, starts a seek or closes.
void WaitWhilePaused(VideoState& vs) {
    SDL_LockMutex(vs.pictureMutex);
    while (vs.paused && !RingAborted(vs) && vs.settleCount == 0) SDL_CondWait(vs.pictureCond, vs.pictureMutex);
    SDL_UnlockMutex(vs.pictureMutex);
}

// One decoded frame through drop, settle and queue. False ends the thread.
bool HandleFrame(VideoState& vs, AVFrame* frame) {
    WaitWhilePaused(vs);
    if (vs.abortRequest) return false;
    std::int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = 0;
    const std::int64_t position = frame->pkt_pos;
    if (DropEarly(vs, pts, position)) return true;
    vs.lastReturnedTime = Now();

    bool reachedTarget = false;
    if (!SettleOnTarget(vs, frame, pts, reachedTarget)) return true;

    double filterDelay = Now() - vs.lastReturnedTime;
    if (std::fabs(filterDelay) > 1.0) filterDelay = 0;
    vs.filterDelay = filterDelay;

    if (!QueuePicture(vs, frame, double(pts) * av_q2d(vs.videoStream->time_base), position)) return false;
    if (reachedTarget) vs.settleCount = 0;
    if (vs.pauseAfterFrame) TogglePause(vs);
    return true;
}

int VideoThreadMain(void* opaque) {
    auto& vs = *static_cast<VideoState*>(opaque);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool running = frame && packet;
    while (running) {
        WaitWhilePaused(vs);
        if (vs.videoQueue.Get(packet) < 0) break;
        if (IsFlushPacket(packet)) {
            ReleaseQueuedPacket(packet);
            HandleFlush(vs);
            continue;
        }
        avcodec_send_packet(vs.videoCodec, packet->size > 0 ? packet : nullptr);
        av_packet_unref(packet);
        int received = 0;
        while (running && (received = avcodec_receive_frame(vs.videoCodec, frame)) == 0) {
            running = HandleFrame(vs, frame);
            av_frame_unref(frame);
        }
        if (running && received == AVERROR_EOF) {
            // Drained to the last picture while the current seek still settles:
            // its target lies past everything the input holds.
            if (vs.settleCount == 4 && vs.flushedGeneration == vs.seekGeneration) vs.seekFailed = 1;
            // Every picture of this stretch is in the ring or shown.
            if (vs.videoDrainedGeneration.exchange(vs.flushedGeneration) != std::int64_t(vs.flushedGeneration))
                NotifyReader(vs);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    return 0;
}

}  // namespace

// The slots' pixels live in the decoder's picture store; a slot records the
// size its pictures have.
void AllocatePicture(VideoState& vs) {
    SDL_LockMutex(vs.pictureMutex);
    for (PictureSlot& slot : vs.pictures) {
        if (slot.allocated && !slot.reallocate) continue;
        slot.width = kSurfaceWidth;
        slot.height = kSurfaceHeight;
        slot.reallocate = false;
        slot.allocated = true;
    }
    SDL_CondBroadcast(vs.pictureCond);
    SDL_UnlockMutex(vs.pictureMutex);
}

bool OpenVideoComponent(VideoState& vs, int streamIndex) {
    AVStream* stream = vs.formatContext->streams[streamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return false;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    context->pkt_timebase = stream->time_base;
    context->workaround_bugs = 1;
    context->error_concealment = 3;
    context->lowres = 0;
    // One thread decodes up to 1080p in a fraction of a frame's time. Above
    // that a picture and its conversion come close to the frame's time on
    // one core, and any other load makes the picture late: a second
    // decoding thread keeps the pace.
    const bool large = std::int64_t(stream->codecpar->width) * stream->codecpar->height > 1920 * 1088;
    context->thread_count = large ? 2 : 1;
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    if (!vs.videoQueue.Init(StreamPacketQueue::kVideo, nullptr)) {
        avcodec_free_context(&context);
        return false;
    }
    vs.videoQueue.SetTakeListener([&vs] { NotifyReader(vs); });
    stream->discard = AVDISCARD_DEFAULT;
    vs.videoCodec = context;
    vs.videoStream = stream;
    vs.videoStreamIndex = streamIndex;
    vs.hasVideo = 1;
    vs.videoThread = SDL_CreateThread(VideoThreadMain, "lkv-video", &vs);
    if (!vs.videoThread) {
        CloseVideoComponent(vs);
        return false;
    }
    return true;
}

void CloseVideoComponent(VideoState& vs) {
    if (!vs.videoCodec) return;
    vs.videoQueue.Abort();
    SDL_LockMutex(vs.pictureMutex);
    SDL_CondBroadcast(vs.pictureCond);
    SDL_UnlockMutex(vs.pictureMutex);
    if (vs.videoThread) SDL_WaitThread(vs.videoThread, nullptr);
    vs.videoThread = nullptr;
    vs.videoQueue.Destroy();
    avcodec_free_context(&vs.videoCodec);
    vs.videoStream = nullptr;
}

}  // namespace lkv::engine
