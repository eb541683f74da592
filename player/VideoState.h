#pragma once
// The per-recording state of the playback engine. Values that several
// threads touch without a lock are atomics; the picture ring is guarded by its
// mutex and condition; clock values shared by the decoder and the refresh
// step are changed under the picture mutex.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "player/FileInput.h"
#include "player/PacketQueue.h"

namespace lkv {

// A pts without value, as the clocks store it.
inline constexpr double kNoPts = double(std::numeric_limits<std::int64_t>::min());

inline constexpr int kPictureRingSize = 2;
inline constexpr int kAudioBufferBytes = 768000;

struct PictureSlot {
    double pts = 0;
    double duration = 0;
    std::int64_t position = -1;
    bool skip = false;
    std::vector<std::uint8_t> buffer;
    int width = 0;
    int height = 0;
    bool allocated = false;
    bool reallocate = false;
    int sourceFormat = -1;
};

struct VideoState {
    // control
    std::atomic<int> visible{0};
    std::atomic<int> abortRequest{0};
    std::atomic<int> paused{0};
    int lastPaused = 0;  // read thread only
    std::atomic<int> readPauseResult{0};
    std::atomic<int> seekRequest{0};
    std::atomic<int> seekFlags{0};
    std::atomic<std::int64_t> seekTarget{0};  // microseconds
    std::atomic<std::int64_t> seekRelative{0};
    std::atomic<int> settleCount{0};
    std::atomic<int> noWait{0};
    std::atomic<int> pauseAfterFrame{0};
    std::atomic<int> deferredPresent{0};
    std::atomic<double> playbackSpeed{1.0};
    int slot = 0;
    std::atomic<int> seekByBytes{-1};  // −1 undecided
    std::atomic<int> refreshPending{0};
    std::atomic<int> tickerEnded{0};
    std::atomic<int> endOfFile{0};
    std::atomic<int> readError{0};
    std::atomic<int> streamsReady{0};  // 1 opened, −1 failed
    std::atomic<std::int64_t> picturesShown{0};
    std::atomic<std::int64_t> earlyDrops{0};
    std::atomic<std::int64_t> lateDrops{0};

    // input
    std::string fileName;
    std::filesystem::path folder;
    FileInput input;
    AVFormatContext* formatContext = nullptr;
    std::atomic<int> mutedAtEnd{0};
    std::int64_t duration = AV_NOPTS_VALUE;  // microseconds, copied once the streams are known
    std::int64_t openedSize = -1;            // file size at open, to notice truncation
    int videoStreamIndex = -1;
    int audioStreamIndex = -1;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    std::atomic<int> hasVideo{0};
    std::atomic<int> hasAudio{0};

    // queues
    StreamPacketQueue audioQueue;
    StreamPacketQueue videoQueue;

    // video side
    PictureSlot pictures[kPictureRingSize];
    int readIndex = 0;   // refresh only
    int writeIndex = 0;  // decoder only
    int ringSize = 0;    // under pictureMutex
    SDL_mutex* pictureMutex = nullptr;
    SDL_cond* pictureCond = nullptr;
    std::atomic<double> frameTimer{0};
    std::atomic<double> lastFramePts{0};
    std::atomic<double> lastFrameDuration{0};
    std::atomic<double> lastDroppedPts{kNoPts};
    std::atomic<std::int64_t> lastDroppedPosition{-1};
    std::atomic<double> lastReturnedTime{0};
    std::atomic<double> filterDelay{0};
    std::atomic<double> videoClock{0};       // pts of the next decoded picture (decoder)
    std::atomic<double> displayedPts{0};
    std::atomic<double> displayedPtsDrift{0};
    std::atomic<std::int64_t> displayedPosition{-1};
    SwsContext* scaler = nullptr;  // decoder only
    AVCodecContext* videoCodec = nullptr;
    SDL_Thread* videoThread = nullptr;
    std::vector<std::uint8_t> conversionBuffer;  // decoder only

    // audio side (SDL's audio thread, after open)
    std::atomic<double> audioClock{0};
    double audioDiffAccumulator = 0;
    double audioDiffCoefficient = 0;
    int audioDiffCount = 0;
    double audioDiffThreshold = 0;
    AVPacket* audioPacket = nullptr;
    bool audioPacketPending = false;
    AVFrame* audioFrame = nullptr;
    std::vector<std::uint8_t> audioConverted;
    const std::uint8_t* audioBuffer = nullptr;
    int audioBufferSize = 0;
    int audioBufferIndex = 0;
    std::uint8_t silence[1024] = {};
    SwrContext* resampler = nullptr;
    AVCodecContext* audioCodec = nullptr;
    AVSampleFormat sourceFormat = AV_SAMPLE_FMT_NONE;
    int sourceRate = 0;
    AVChannelLayout sourceLayout{};
    int targetRate = 0;
    AVChannelLayout targetLayout{};
    int targetBytesPerSecond = 0;
    int targetFrameSize = 0;  // bytes of one sample frame
    std::atomic<double> audioPts{0};
    std::atomic<double> audioPtsDrift{0};
    std::atomic<std::int64_t> callbackTime{0};
    int hardwareBufferSize = 0;
    SDL_AudioDeviceID audioDevice = 0;
    // Samples handed to the output at speed 1.0, and the stream time of the
    // last of them: the reference against which sync is measured.
    std::atomic<std::int64_t> samplesConsumed{0};
    std::atomic<double> consumedPosition{kNoPts};
    std::atomic<std::int64_t> consumedTime{0};  // µs, when they were handed out

    // threads
    SDL_Thread* readThread = nullptr;
    SDL_Thread* refreshThread = nullptr;
};

}  // namespace lkv
