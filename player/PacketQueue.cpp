// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PacketQueue.h"

#include <SDL2/SDL.h>

#include <new>

namespace lkv {

namespace {

// Passes packets from a producer to a consumer through a linked list, with the count and byte
// total kept in step under one SDL mutex. Init queues a flush marker first, Put appends, and Get
// takes from the front: a video queue sleeps when empty, an audio queue returns at once. The
// marker is recognised by the address of this array, not by its text, so copies of the packet
// still match.
constexpr std::uint8_t kFlushText[] = "FLUSH";

AVPacket MakeFlushPacket() {
    AVPacket packet{};
    packet.data = const_cast<std::uint8_t*>(kFlushText);
    packet.size = 0;
    packet.pts = packet.dts = AV_NOPTS_VALUE;
    packet.stream_index = -1;
    return packet;
}

}  // namespace

const AVPacket& FlushPacket() {
    static const AVPacket packet = MakeFlushPacket();
    return packet;
}

bool IsFlushPacket(const AVPacket* packet) { return packet && packet->data == kFlushText; }

void ReleaseQueuedPacket(AVPacket* packet) {
    if (!packet) return;
    // The marker's data points at a static array with no buffer reference behind it, so it is
    // reset by hand.
    if (IsFlushPacket(packet)) {
        *packet = MakeFlushPacket();
        packet->data = nullptr;
        return;
    }
    av_packet_unref(packet);
}

StreamPacketQueue::~StreamPacketQueue() { Destroy(); }

bool StreamPacketQueue::Init(int kind, const std::atomic<int>* endFlag) {
    Destroy();
    kind_ = -1;
    abort_ = false;
    endFlag_ = endFlag;
    mutex_ = SDL_CreateMutex();
    cond_ = SDL_CreateCond();
    if (!mutex_ || !cond_) {
        Destroy();
        return false;
    }
    kind_ = kind;
    Put(&FlushPacket());
    return true;
}

void StreamPacketQueue::Destroy() {
    // Flush needs the mutex, so it runs before the mutex is destroyed. No other thread may still
    // be using the queue or waiting on it.
    if (mutex_) Flush();
    if (cond_) SDL_DestroyCond(cond_);
    if (mutex_) SDL_DestroyMutex(mutex_);
    cond_ = nullptr;
    mutex_ = nullptr;
}

int StreamPacketQueue::Put(const AVPacket* packet) {
    if (!mutex_) return -1;
    AVPacket* copy = av_packet_alloc();
    if (!copy) return -1;
    if (IsFlushPacket(packet)) {
        *copy = FlushPacket();
    } else if (av_packet_ref(copy, packet) < 0) {
        av_packet_free(&copy);
        return -1;
    }
    Node* node = new (std::nothrow) Node{copy, nullptr};
    if (!node) {
        ReleaseQueuedPacket(copy);
        av_packet_free(&copy);
        return -1;
    }
    SDL_LockMutex(mutex_);
    if (last_)
        last_->next = node;
    else
        first_ = node;
    last_ = node;
    ++count_;
    // The overhead counts too: a 1000-byte packet adds 1080 and a flush marker 80. Get subtracts
    // the same sum.
    size_ += copy->size + kNodeOverhead;
    SDL_CondSignal(cond_);
    SDL_UnlockMutex(mutex_);
    return 0;
}

void StreamPacketQueue::Flush() {
    if (!mutex_) return;
    SDL_LockMutex(mutex_);
    for (Node* node = first_; node;) {
        Node* next = node->next;
        ReleaseQueuedPacket(node->packet);
        av_packet_free(&node->packet);
        delete node;
        node = next;
    }
    first_ = last_ = nullptr;
    count_ = 0;
    size_ = 0;
    SDL_UnlockMutex(mutex_);
}

void StreamPacketQueue::Abort() {
    if (!mutex_) return;
    SDL_LockMutex(mutex_);
    abort_ = true;
    SDL_CondSignal(cond_);
    SDL_UnlockMutex(mutex_);
}

int StreamPacketQueue::Get(AVPacket* out) {
    if (!mutex_) return -1;
    int result = -1;
    SDL_LockMutex(mutex_);
    for (;;) {
        // Tested before the list, so packets still queued are not handed out after Abort; they
        // stay until Flush or Destroy frees them.
        if (abort_) {
            result = -1;
            break;
        }
        if (Node* node = first_) {
            first_ = node->next;
            // Without this the next Put would link its node to the one deleted below.
            if (!first_) last_ = nullptr;
            --count_;
            // The size is read before av_packet_move_ref, which resets the node's packet.
            size_ -= node->packet->size + kNodeOverhead;
            av_packet_move_ref(out, node->packet);
            // After the move the marker's pointer sits in out, which is why out is compared as
            // well.
            if (IsFlushPacket(node->packet) || out->data == FlushPacket().data) *out = FlushPacket();
            av_packet_free(&node->packet);
            delete node;
            result = 1;
            break;
        }
        if (kind_ == kAudio) {  // the audio side never waits
            // Reached only with an empty list, so queued audio is delivered before the end is
            // reported.
            result = (endFlag_ && endFlag_->load() == 1) ? -1 : 0;
            break;
        }
        SDL_CondWait(cond_, mutex_);
    }
    SDL_UnlockMutex(mutex_);
    // Called after the unlock so that locks the listener takes are not nested inside this one.
    if (result == 1 && takeListener_) takeListener_();
    return result;
}

int StreamPacketQueue::Count() const {
    if (!mutex_) return 0;
    SDL_LockMutex(mutex_);
    const int count = count_;
    SDL_UnlockMutex(mutex_);
    return count;
}

std::int64_t StreamPacketQueue::ByteSize() const {
    if (!mutex_) return 0;
    SDL_LockMutex(mutex_);
    const std::int64_t size = size_;
    SDL_UnlockMutex(mutex_);
    return size;
}

}  // namespace lkv
