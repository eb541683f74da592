// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-recording state of the playback engine, grouped by the threads
// that may touch each field.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <SDL2/SDL.h>

#include <QImage>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/FileInput.h"
#include "player/PacketQueue.h"
#include "player/Wakeup.h"
#include "render/PictureZoom.h"

namespace lkv {

// A pts without value, as the clocks store it.
inline constexpr double kNoPts = double(std::numeric_limits<std::int64_t>::min());

inline constexpr int kPictureRingSize = 2;
inline constexpr int kAudioBufferBytes = 768000;

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct ScalerFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;

struct PictureSlot {
    double pts = 0;
    double duration = 0;
    std::int64_t position = -1;
    bool skip = false;
    int width = 0;
    int height = 0;
    bool allocated = false;
    bool reallocate = false;
    int sourceFormat = -1;
    // The decoded picture the slot's converted one came from, kept so that
    // the shown picture can be converted again (at another size, zoom or
    // brightness, or at the recording's own size for a capture).
    FramePtr decoded{av_frame_alloc()};
};

// Who may touch a field is written above each group. The threads of a player:
// the GUI thread (the main view's calls, OpenPlayer, ClosePlayer), the engine's
// event loop ("lkv-events": refresh, picture allocation, resume and end events),
// the read thread ("lkv-read"), the video decode thread ("lkv-video"), the
// refresh ticker ("lkv-refresh") and SDL's audio thread (which also decodes the
// sound). A field read by a thread other than its writer is an atomic or is
// guarded by pictureMutex. The lock order is in EngineState.h.
struct VideoState {
    // --- Immutable after OpenPlayer returns ---------------------------------
    // Written by the GUI thread before the read thread starts, or by the read
    // thread before streamsReady turns 1 (which OpenPlayer waits for); the
    // read thread clears the sound device when it closes the streams at its end.
    int slot = 0;
    std::intptr_t identity = 0;  // PlayerIdentity: never 0, never reused
    std::string fileName;
    std::filesystem::path folder;
    std::int64_t duration = AV_NOPTS_VALUE;  // microseconds, copied once the streams are known
    std::int64_t openedSize = -1;            // file size at open, to notice truncation
    int videoStreamIndex = -1;
    int audioStreamIndex = -1;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SDL_mutex* pictureMutex = nullptr;
    SDL_cond* pictureCond = nullptr;
    SDL_Thread* readThread = nullptr;  // joined by ClosePlayer
    // Set by the read thread while opening; joined by the read thread or ClosePlayer.
    SDL_Thread* refreshThread = nullptr;
    SDL_Thread* videoThread = nullptr;
    // The sound output as granted at open.
    int hardwareBufferSize = 0;
    SDL_AudioDeviceID audioDevice = 0;
    int targetRate = 0;
    AVChannelLayout targetLayout{};
    int targetBytesPerSecond = 0;
    int targetFrameSize = 0;  // bytes of one sample frame

    // --- Atomic, any thread -------------------------------------------------
    // Control flags: the GUI thread writes most of them, engine threads read
    // them without a lock.
    std::atomic<int> visible{0};
    std::atomic<int> abortRequest{0};
    std::atomic<int> paused{0};
    std::atomic<int> noWait{0};
    std::atomic<int> pauseAfterFrame{0};
    std::atomic<int> deferredPresent{0};
    std::atomic<double> playbackSpeed{1.0};
    // Seeking: the GUI thread raises the request, the read thread performs it
    // and starts settling, the decode thread settles.
    std::atomic<int> seekRequest{0};
    std::atomic<int> seekFlags{0};
    std::atomic<std::int64_t> seekTarget{0};  // microseconds
    std::atomic<std::int64_t> seekRelative{0};
    std::atomic<int> settleCount{0};
    std::atomic<std::uint32_t> seekGeneration{0};  // counts performed seeks (read thread)
    std::atomic<int> seekFailed{0};                // the last seek could not reach its target
    std::atomic<int> seekByBytes{-1};              // −1 undecided
    // Read thread state others observe.
    std::atomic<int> readPauseResult{0};
    std::atomic<int> endOfFile{0};
    std::atomic<int> readError{0};
    std::atomic<int> streamsReady{0};  // 1 opened, −1 failed
    std::atomic<int> mutedAtEnd{0};
    std::atomic<int> hasVideo{0};
    std::atomic<int> hasAudio{0};
    // The end: the decoder gave out its last picture for this seek generation
    // (decode thread), and the sound output found nothing left to play (audio thread).
    std::atomic<std::int64_t> videoDrainedGeneration{-1};
    std::atomic<int> audioDry{0};
    // The ticker and the event loop hand the refresh over; any thread wakes it.
    engine::RefreshSchedule refresh;
    std::atomic<int> tickerEnded{0};
    // The read thread sleeps here; what it waits for (ReadWait) tells the
    // other threads whether their change is worth a wake.
    engine::Wakeup readWakeup;
    std::atomic<int> readWait{0};
    // Counters for tools and tests.
    std::atomic<std::int64_t> picturesShown{0};
    std::atomic<std::int64_t> earlyDrops{0};
    std::atomic<std::int64_t> lateDrops{0};

    // --- Read thread only ---------------------------------------------------
    int lastPaused = 0;
    FileInput input;  // closed by the read thread, or by ClosePlayer after joining it
    AVFormatContext* formatContext = nullptr;

    // --- Thread-safe by their own locks -------------------------------------
    StreamPacketQueue audioQueue;
    StreamPacketQueue videoQueue;

    // --- Picture ring -------------------------------------------------------
    // A slot's contents belong to the decode thread while it fills it and to
    // the event loop once ringSize counts it; allocated, reallocate, skip and
    // ringSize change under pictureMutex.
    PictureSlot pictures[kPictureRingSize];
    int readIndex = 0;   // event loop (refresh) only
    int writeIndex = 0;  // decode thread only
    int ringSize = 0;    // under pictureMutex

    // --- Clocks: atomic; the decoder's and the refresh step's changes that
    // belong together (frame timer, displayed pts) are made under pictureMutex.
    std::atomic<double> frameTimer{0};
    std::atomic<double> lastFramePts{0};
    std::atomic<double> lastFrameDuration{0};
    std::atomic<double> lastDroppedPts{kNoPts};
    std::atomic<std::int64_t> lastDroppedPosition{-1};
    std::atomic<double> lastReturnedTime{0};
    std::atomic<double> filterDelay{0};
    std::atomic<double> videoClock{0};  // pts of the next decoded picture (decoder)
    std::atomic<double> displayedPts{0};
    std::atomic<double> displayedPtsDrift{0};
    std::atomic<std::int64_t> displayedPosition{-1};

    // --- Decode thread only (set up by the read thread before it starts) ----
    AVCodecContext* videoCodec = nullptr;
    ScalerPtr scaler;  // freed with the player, after the join
    // Pictures are converted into one of these and handed to the renderer,
    // which shares them; one it no longer holds is written again.
    std::vector<QImage> pictureStore;
    std::uint32_t flushedGeneration = 0;  // seekGeneration at the last flush taken

    // --- The shown picture and the zoom, under viewLock (a leaf: nothing
    // else is taken while it is held, and it is held only to copy) ----------
    // The event loop moves a slot's decoded picture here when it shows it;
    // the GUI thread sets the zoom and copies the picture for a capture; the
    // decoder reads the zoom for every picture.
    mutable std::mutex viewLock;
    FramePtr shownDecoded{av_frame_alloc()};
    PictureZoom zoom;
    // A redraw of the shown picture is queued for the event loop.
    std::atomic<int> redrawQueued{0};
    // Event loop only: converts the shown picture again.
    ScalerPtr redrawScaler;

    // --- SDL's audio thread only (set up by the read thread before the device
    // starts, released by it after the device is closed) ---------------------
    AVPacket* audioPacket = nullptr;
    bool audioPacketPending = false;
    AVFrame* audioFrame = nullptr;
    std::vector<std::uint8_t> audioConverted;
    const std::uint8_t* audioBuffer = nullptr;
    int audioBufferSize = 0;
    int audioBufferIndex = 0;
    std::uint8_t silence[1024] = {};
    SwrContext* resampler = nullptr;
    AVCodecContext* audioCodec = nullptr;  // the read thread reads its capabilities
    AVSampleFormat sourceFormat = AV_SAMPLE_FMT_NONE;
    int sourceRate = 0;
    AVChannelLayout sourceLayout{};

    // --- Written by SDL's audio thread, read anywhere (atomic) --------------
    std::atomic<double> audioClock{0};
    std::atomic<double> audioPts{0};
    std::atomic<double> audioPtsDrift{0};
    std::atomic<std::int64_t> callbackTime{0};
    // Samples handed to the output at speed 1.0, and the stream time of the
    // last of them: the reference against which sync is measured.
    std::atomic<std::int64_t> samplesConsumed{0};
    std::atomic<double> consumedPosition{kNoPts};
    std::atomic<std::int64_t> consumedTime{0};  // µs, when they were handed out

    // --- Sample-count correction: set by the read thread at open, cleared by
    // the GUI thread (SetSpeed) afterwards. No thread reads them: the sound is
    // the master clock and is never stretched to follow the pictures.
    double audioDiffAccumulator = 0;
    double audioDiffCoefficient = 0;
    int audioDiffCount = 0;
    double audioDiffThreshold = 0;
};

}  // namespace lkv
