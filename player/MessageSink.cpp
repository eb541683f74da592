// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/MessageSink.h"

#include <mutex>

namespace lkv {

namespace {

// The sink the engine posts to: one per process, unset until registered.
struct RegisteredSink {
    std::mutex lock;
    std::shared_ptr<IMessageSink> sink;
};

RegisteredSink& Sink() {
    static RegisteredSink registered;
    return registered;
}

}  // namespace

void SetMessageSink(std::shared_ptr<IMessageSink> sink) {
    RegisteredSink& registered = Sink();
    std::lock_guard guard(registered.lock);
    registered.sink = std::move(sink);
}

bool NotifyMainView(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam) {
    // This copy keeps the sink alive during PostMessage even if another thread replaces it
    // meanwhile, and lets the call run without the lock held.
    std::shared_ptr<IMessageSink> sink;
    {
        RegisteredSink& registered = Sink();
        std::lock_guard guard(registered.lock);
        sink = registered.sink;
    }
    if (!sink) return false;
    sink->PostMessage(message, wParam, lParam);
    return true;
}

}  // namespace lkv
