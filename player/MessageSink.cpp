#include "player/MessageSink.h"

#include <mutex>

namespace lkv {

namespace {

// The main view's handle: one per process, unset until the view exists.
struct MainViewHandle {
    std::mutex lock;
    std::shared_ptr<IMessageSink> sink;
};

MainViewHandle& Handle() {
    static MainViewHandle handle;
    return handle;
}

}  // namespace

void SetMessageSink(std::shared_ptr<IMessageSink> sink) {
    MainViewHandle& handle = Handle();
    std::lock_guard guard(handle.lock);
    handle.sink = std::move(sink);
}

bool PostToMainView(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::shared_ptr<IMessageSink> sink;
    {
        MainViewHandle& handle = Handle();
        std::lock_guard guard(handle.lock);
        sink = handle.sink;
    }
    if (!sink) return false;
    sink->PostMessage(message, wParam, lParam);
    return true;
}

}  // namespace lkv
