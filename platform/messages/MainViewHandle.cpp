// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages/MainViewHandle.h"

#include <mutex>

namespace lkv {
namespace {

// Posting happens from engine threads, so the handle is read under a lock.
struct Handle {
    std::mutex mutex;
    QPointer<QObject> view;
};

Handle& TheHandle() {
    static Handle handle;
    return handle;
}

}  // namespace

void SetMainViewHandle(QObject* view) {
    Handle& h = TheHandle();
    std::lock_guard lock(h.mutex);
    h.view = view;
}

QPointer<QObject> MainViewHandle() {
    Handle& h = TheHandle();
    std::lock_guard lock(h.mutex);
    return h.view;
}

std::optional<LResult> SendToMainView(const WindowMessage& message) {
    // Works on a copy, so the lock is free while the message is handled.
    QPointer<QObject> view = MainViewHandle();
    if (!view) return std::nullopt;
    return SendMessage(view.data(), message);
}

bool PostToMainView(const WindowMessage& message) {
    Handle& h = TheHandle();
    // Held through the post, so clearing the handle waits for a post under way.
    std::lock_guard lock(h.mutex);
    if (!h.view) return false;
    return PostMessage(h.view.data(), message);
}

}  // namespace lkv
