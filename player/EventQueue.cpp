// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/EventQueue.h"

namespace lkv::engine {

// Hands events from posting threads to the waiting one in posting order; one mutex guards the
// deque and a condition variable announces arrivals.
void EngineEventQueue::Push(EngineEvent event) {
    {
        std::lock_guard guard(lock_);
        events_.push_back(event);
    }
    arrived_.notify_one();
}

std::optional<EngineEvent> EngineEventQueue::Wait(std::optional<std::chrono::milliseconds> timeout) {
    std::unique_lock guard(lock_);
    const auto ready = [this] { return !events_.empty(); };
    // The predicate is tested before any sleep, so an event posted earlier is returned at once,
    // even with a zero timeout.
    if (!timeout)
        arrived_.wait(guard, ready);
    else if (!arrived_.wait_for(guard, *timeout, ready))
        return std::nullopt;
    const EngineEvent event = events_.front();
    events_.pop_front();
    return event;
}

void EngineEventQueue::Clear() {
    std::lock_guard guard(lock_);
    events_.clear();
}

}  // namespace lkv::engine
