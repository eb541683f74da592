// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing a player, the read thread that splits the file into the
// two packet queues, and the refresh ticker. The end rule is in EndRule.cpp.

#include <algorithm>
#include <cstdio>

#include "platform/messages/DebugChannel.h"
#include "player/EndRule.h"
#include "player/EngineState.h"
#include "player/MessageSink.h"

namespace lkv {
namespace engine {

namespace {

constexpr std::int64_t kMaxQueueBytes = 15 * 1024 * 1024;
constexpr std::int64_t kMinAudioBytes = 327680;
constexpr int kMinVideoPackets = 5;
// Once the queues are full the read thread sleeps until this much has been
// taken, and then reads in one go, rather than one packet per packet taken.
constexpr std::int64_t kRefillBytes = 1024 * 1024;
constexpr std::int64_t kRefillAudioBytes = kMinAudioBytes / 4;
constexpr int kOpenWaitMs = 10000;

enum class ReadResult { kError, kEndOfRecording, kClosed };

int InterruptCallback(void* opaque) { return static_cast<VideoState*>(opaque)->abortRequest.load(); }

void PerformSeek(VideoState& vs) {
    AVFormatContext* ic = vs.formatContext;
    const std::int64_t target = vs.seekTarget;
    const int ret = avformat_seek_file(ic, -1, INT64_MIN, target, INT64_MAX, vs.seekFlags);
    vs.seekFailed = ret < 0;
    if (ret < 0) {
        std::fprintf(stderr, "%s: error while seeking\n", ic->url);
    } else {
        ++vs.seekGeneration;  // before the flush packet that carries it to the decoder
        for (StreamPacketQueue* queue : {&vs.audioQueue, &vs.videoQueue}) {
            if (!queue->Initialised()) continue;
            queue->Flush();
            queue->Put(&FlushPacket());
        }
    }
    SDL_LockMutex(vs.pictureMutex);
    vs.settleCount = 4;  // before the request clears: a settled look means the seek is done
    SDL_CondBroadcast(vs.pictureCond);  // a paused decoder decodes up to the target
    SDL_UnlockMutex(vs.pictureMutex);
    vs.seekRequest = 0;
    vs.endOfFile = 0;
    // Leaving the end again: the slot plays and is heard again.
    EngineState& s = State();
    if (s.endFlags[vs.slot & 1] && ret >= 0) {
        s.endFlags[vs.slot & 1] = 0;
        Unmute(vs);
    }
    if (vs.hasAudio) PauseAudioOutput(vs, false);
}

// With the margins: full, or not yet emptied far enough to be worth a wake.
bool QueuesFull(const VideoState& vs, std::int64_t bytesMargin = 0, std::int64_t audioMargin = 0) {
    const std::int64_t audioBytes = vs.audioQueue.ByteSize();
    if (audioBytes + vs.videoQueue.ByteSize() > kMaxQueueBytes - bytesMargin) return true;
    return (audioBytes > kMinAudioBytes - audioMargin || !vs.hasAudio) &&
           (vs.videoQueue.Count() > kMinVideoPackets || !vs.hasVideo);
}

// What the read thread sleeps for (VideoState::readWait).
enum ReadWait : int { kNotWaiting = 0, kWaitingForRoom = 1, kWaitingForEnd = 2 };

// Sleeps until what the thread waits for may have come, or the deadline.
// Announced before the state is looked at again, so that no signal is lost.
template <typename Ready>
void SleepUntil(VideoState& vs, ReadWait wait, Ready ready, double deadline) {
    vs.readWait = wait;
    if (!ready() && !vs.abortRequest && !vs.seekRequest && vs.paused == vs.lastPaused) vs.readWakeup.WaitUntil(deadline);
    vs.readWait = kNotWaiting;
}

bool OpenStreams(VideoState& vs) {
    AVFormatContext* ic = vs.formatContext;
    if (avformat_find_stream_info(ic, nullptr) < 0) {
        std::fprintf(stderr, "%s: could not find codec parameters\n", vs.fileName.c_str());
        return false;
    }
    if (vs.seekByBytes < 0) vs.seekByBytes = (ic->iformat->flags & AVFMT_TS_DISCONT) != 0;
    for (unsigned i = 0; i < ic->nb_streams; ++i) ic->streams[i]->discard = AVDISCARD_ALL;
    vs.duration = ic->duration;

    const int video = av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(ic, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
    if (audio >= 0) OpenAudioComponent(vs, audio);
    if (video >= 0) OpenVideoComponent(vs, video);
    vs.refreshThread = SDL_CreateThread(RefreshThreadMain, "lkv-refresh", &vs);
    if (!vs.hasVideo && !vs.hasAudio) {
        std::fprintf(stderr, "%s: could not open codecs\n", vs.fileName.c_str());
        return false;
    }
    return true;
}

ReadResult ReadLoop(VideoState& vs) {
    AVFormatContext* ic = vs.formatContext;
    AVPacket* packet = av_packet_alloc();
    if (!packet) return ReadResult::kError;
    ReadResult result = ReadResult::kClosed;
    while (!vs.abortRequest) {
        const int paused = vs.paused;
        if (paused != vs.lastPaused) {
            vs.lastPaused = paused;
            if (paused)
                vs.readPauseResult = av_read_pause(ic);
            else
                av_read_play(ic);
        }
        if (vs.seekRequest) PerformSeek(vs);
        if (QueuesFull(vs) && !vs.endOfFile) {
            SleepUntil(
                vs, kWaitingForRoom, [&] { return !QueuesFull(vs, kRefillBytes, kRefillAudioBytes); }, kNever);
            continue;
        }
        if (vs.endOfFile) {
            PutEndPackets(vs);
            if (ApplyEndRule(vs)) {
                result = ReadResult::kEndOfRecording;
                break;
            }
            SleepUntil(vs, kWaitingForEnd, [] { return false; }, EndDeadline(vs));
            vs.endOfFile = 0;
            continue;
        }
        const int ret = av_read_frame(ic, packet);
        if (ret < 0) {
            if (ic->pb && ic->pb->error && ic->pb->error != AVERROR_EXIT) {
                std::fprintf(stderr, "[%d] READ Error, ic->pb->error = %d\n", vs.slot, ic->pb->error);
                vs.readError = 1;
                NotifyMainView(msg::WM_VIEW_READ_ERROR, 1, vs.identity);
                while (!vs.abortRequest) vs.readWakeup.WaitUntil(kNever);
                result = ReadResult::kClosed;
                break;
            }
            if (ret == AVERROR_EOF || (ic->pb && avio_feof(ic->pb)))
                vs.endOfFile = 1;
            else if (!vs.abortRequest)
                vs.readWakeup.WaitUntil(Now() + 0.1);
            continue;
        }
        if (packet->stream_index == vs.videoStreamIndex && vs.hasVideo) {
            vs.videoQueue.Put(packet);
        } else if (packet->stream_index == vs.audioStreamIndex && vs.hasAudio && vs.playbackSpeed.load() == 1.0) {
            vs.audioQueue.Put(packet);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return result;
}

}  // namespace

void NotifyReader(VideoState& vs) {
    switch (vs.readWait.load()) {
        case kWaitingForRoom:
            if (!QueuesFull(vs, kRefillBytes, kRefillAudioBytes)) vs.readWakeup.Signal();
            break;
        case kWaitingForEnd:
            // An emptied queue wants its end packet; the rest of the end rule
            // needs both queues empty.
            if (vs.audioQueue.Count() == 0 || vs.videoQueue.Count() == 0) vs.readWakeup.Signal();
            break;
        default: break;
    }
}

void WakeReader(VideoState& vs) { vs.readWakeup.Signal(); }

// Asks for a refresh whenever the last one named its time, or something woke it.
int RefreshThreadMain(void* opaque) {
    auto& vs = *static_cast<VideoState*>(opaque);
    while (vs.refresh.WaitForTurn(vs.abortRequest)) PushEvent(kRefreshEvent, &vs);
    vs.tickerEnded = 1;
    return 0;
}

int ReadThreadMain(void* opaque) {
    auto& vs = *static_cast<VideoState*>(opaque);
    EngineState& s = State();
    ReadResult result = ReadResult::kError;
    if (OpenStreams(vs)) {
        vs.streamsReady = 1;
        s.lastPresentTick[vs.slot & 1] = Ticks();
        result = ReadLoop(vs);
    } else {
        vs.streamsReady = -1;
    }
    CloseAudioComponent(vs);
    CloseVideoComponent(vs);
    avformat_close_input(&vs.formatContext);
    vs.input.Close();
    if (result == ReadResult::kEndOfRecording) {
        PushEvent(kEndOfRecordingEvent, &vs);
        vs.abortRequest = 1;
        vs.refresh.Wake();
    } else if (result == ReadResult::kError) {
        PushEvent(kQuitEvent, &vs);
    }
    return 0;
}

namespace {

// Stops every thread of the player and frees it.
void FreePlayer(VideoState* vs) {
    EngineState& s = State();
    vs->abortRequest = 1;
    vs->videoQueue.Abort();
    vs->audioQueue.Abort();
    if (vs->pictureMutex) {
        SDL_LockMutex(vs->pictureMutex);
        SDL_CondBroadcast(vs->pictureCond);
        SDL_UnlockMutex(vs->pictureMutex);
    }
    vs->refresh.Wake();
    WakeReader(*vs);
    {
        std::lock_guard guard(s.playersLock);
        s.players.erase(vs);
    }
    if (vs->readThread) SDL_WaitThread(vs->readThread, nullptr);
    if (vs->refreshThread) SDL_WaitThread(vs->refreshThread, nullptr);
    if (vs->formatContext) avformat_close_input(&vs->formatContext);
    vs->input.Close();
    if (vs->pictureCond) SDL_DestroyCond(vs->pictureCond);
    if (vs->pictureMutex) SDL_DestroyMutex(vs->pictureMutex);
    delete vs;
}

}  // namespace

}  // namespace engine

using namespace engine;

VideoState* OpenPlayer(const std::filesystem::path& folder, const std::string& fileName) {
    EngineState& s = State();
    auto vs = std::make_unique<VideoState>();
    vs->fileName = fileName.substr(0, 1023);
    vs->folder = folder;
    vs->pictureMutex = SDL_CreateMutex();
    vs->pictureCond = SDL_CreateCond();
    vs->playbackSpeed = 1.0;
    vs->videoStreamIndex = vs->audioStreamIndex = -1;
    vs->seekByBytes = -1;
    vs->slot = 0;
    vs->identity = ((s.lastIdentity.fetch_add(1) + 1) << 1) | vs->slot;
    vs->lastFramePts = kNoPts;

    const std::filesystem::path path = folder.empty() ? std::filesystem::path(fileName) : folder / fileName;
    bool ok = s.started && vs->pictureMutex && vs->pictureCond && !fileName.empty();
    // The folder is joined to the name rather than made the current directory,
    // which would change it under every other thread of the process.
    if (ok) ok = vs->input.Open(path.string(), &vs->abortRequest);
    if (ok) {
        vs->openedSize = vs->input.OpenedSize();
        vs->formatContext = avformat_alloc_context();
        ok = vs->formatContext != nullptr;
    }
    if (ok) {
        vs->formatContext->interrupt_callback = {InterruptCallback, vs.get()};
        vs->formatContext->pb = vs->input.Context();
        vs->formatContext->flags |= AVFMT_FLAG_CUSTOM_IO;
        // avformat_open_input frees the context on failure.
        ok = avformat_open_input(&vs->formatContext, path.string().c_str(), nullptr, nullptr) == 0;
    }
    if (ok) {
        {
            std::lock_guard guard(s.playersLock);
            s.players.insert(vs.get());
        }
        s.endFlags[0] = 0;
        s.endReported[0] = 0;
        vs->readThread = SDL_CreateThread(ReadThreadMain, "lkv-read", vs.get());
        ok = vs->readThread != nullptr;
    }
    if (ok) {
        // A recording whose streams cannot be opened is reported here, so the
        // main view learns of it at once and the engine serves the next one.
        for (int waited = 0; vs->streamsReady == 0 && waited < kOpenWaitMs; waited += 2) SDL_Delay(2);
        ok = vs->streamsReady == 1;
    }
    if (!ok) {
        std::fputs("Failed to initialize VideoState!\n", stderr);
        FreePlayer(vs.release());
        s.endFlags[0] = 1;
        return nullptr;
    }
    return vs.release();
}

void ClosePlayer(VideoState* vs) {
    if (!vs) return;
    EngineState& s = State();
    const int slot = vs->slot & 1;
    if (!s.rendererSuspended[slot]) {
        if (auto renderer = Renderer(slot)) {
            renderer->RemoveOverlay(std::uint16_t(slot + 3));
            renderer->RemoveOverlay(std::uint16_t(slot + 5));
            renderer->Overlays().RemoveOverlay(1);
        }
        RequestRedraw(vs);
    }
    s.redrawPending[slot] = 1;
    s.endFlags[slot] = 1;
    FreePlayer(vs);
}

}  // namespace lkv
