// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A FIFO of demultiplexed packets for one stream, guarded by an SDL mutex and
// condition. The FlushPacket marker follows every flush so that the decoder
// flushes too.

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
}

#include <atomic>
#include <cstdint>
#include <functional>

struct SDL_mutex;
struct SDL_cond;

namespace lkv {

// Recognised by its data pointer.
const AVPacket& FlushPacket();
bool IsFlushPacket(const AVPacket* packet);

class StreamPacketQueue {
  public:
    static constexpr int kVideo = 0;
    static constexpr int kAudio = 1;
    static constexpr std::int64_t kNodeOverhead = 80;

    StreamPacketQueue() = default;
    ~StreamPacketQueue();
    StreamPacketQueue(const StreamPacketQueue&) = delete;
    StreamPacketQueue& operator=(const StreamPacketQueue&) = delete;

    // endFlag: read by an audio queue when it runs empty (−1 at the end).
    bool Init(int kind, const std::atomic<int>* endFlag);
    void Destroy();
    // Copies the payload (the FlushPacket is queued as is). −1 on allocation failure.
    int Put(const AVPacket* packet);
    void Flush();
    void Abort();
    bool Aborted() const { return abort_; }
    // 1 with a packet (the caller owns it; a FlushPacket is a shallow copy
    // whose data must not be freed), 0 for "nothing yet" (audio only), −1 when
    // aborted or, for audio, at the end.
    int Get(AVPacket* out);
    // Called, outside the queue's lock, after Get has taken a packet. Set
    // before any other thread uses the queue.
    void SetTakeListener(std::function<void()> listener) { takeListener_ = std::move(listener); }

    int Kind() const { return kind_; }
    int Count() const;
    std::int64_t ByteSize() const;
    bool Initialised() const { return mutex_ != nullptr; }

  private:
    struct Node {
        AVPacket* packet;
        Node* next;
    };

    int kind_ = -1;
    Node* first_ = nullptr;
    Node* last_ = nullptr;
    int count_ = 0;
    std::int64_t size_ = 0;
    std::atomic<bool> abort_{false};
    SDL_mutex* mutex_ = nullptr;
    SDL_cond* cond_ = nullptr;
    const std::atomic<int>* endFlag_ = nullptr;
    std::function<void()> takeListener_;
};

// Releases a packet taken from a queue, leaving the FlushPacket's data alone.
void ReleaseQueuedPacket(AVPacket* packet);

}  // namespace lkv
