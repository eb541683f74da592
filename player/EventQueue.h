// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's event queue: any thread posts, the event loop blocks until
// an event arrives (or a time passes).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace lkv::engine {

struct EngineEvent {
    std::int32_t number = 0;
    void* data = nullptr;
};

class EngineEventQueue {
  public:
    void Push(EngineEvent event);
    // The next event; none when timeout (if given) passes first.
    std::optional<EngineEvent> Wait(std::optional<std::chrono::milliseconds> timeout);
    void Clear();

  private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<EngineEvent> events_;
};

}  // namespace lkv::engine
