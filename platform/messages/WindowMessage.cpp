// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages/WindowMessage.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <mutex>

#include "platform/messages/ThreadOrder.h"

namespace lkv {

namespace detail {
// A sender blocked until the receiver's thread has handled (or dropped) its
// message. Lives on the sender's stack.
struct SendWait {
    std::mutex mutex;
    std::condition_variable handled;
    bool done = false;
    std::optional<LResult> result;
};
}  // namespace detail

namespace {
// Tag of every hand-over between threads: an event is made on the sending
// thread and read and freed on the receiving one after Qt's queue passed it.
const int handOver = 0;
}  // namespace

MessageEvent::MessageEvent(const WindowMessage& message, detail::SendWait* wait)
    : QEvent(EventType()), message_(message), wait_(wait) {
    detail::Release(&handOver);
}

MessageEvent::~MessageEvent() {
    detail::Acquire(&handOver);
    if (!wait_) return;
    // Handled, or dropped with its receiver: either way the sender goes on.
    std::lock_guard lock(wait_->mutex);
    if (delivered_) wait_->result = result_;
    wait_->done = true;
    wait_->handled.notify_one();
}

QEvent::Type MessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool MessageEvent::Is(const QEvent* e) {
    if (!e) return false;
    detail::Acquire(&handOver);  // e may come from another thread
    return e->type() == EventType();
}

MessageEvent* MessageEvent::From(QEvent* e) {
    if (!e) return nullptr;
    detail::Acquire(&handOver);  // e may come from another thread
    if (e->type() != EventType()) return nullptr;
    auto* m = static_cast<MessageEvent*>(e);
    m->delivered_ = true;
    return m;
}

std::optional<LResult> SendMessage(QObject* receiver, const WindowMessage& message) {
    if (!receiver) return std::nullopt;
    if (receiver->thread() == QThread::currentThread()) {
        MessageEvent event(message);
        QCoreApplication::sendEvent(receiver, &event);
        return event.result();
    }
    // Another thread: queue it for the receiver's thread and wait until the
    // event is gone. When the receiver is destroyed first, Qt deletes the
    // event unhandled and the wait ends without a result.
    detail::SendWait wait;
    QCoreApplication::postEvent(receiver, new MessageEvent(message, &wait), Qt::HighEventPriority);
    std::unique_lock lock(wait.mutex);
    wait.handled.wait(lock, [&wait] { return wait.done; });
    return wait.result;
}

bool PostMessage(QObject* receiver, const WindowMessage& message) {
    if (!receiver) return false;
    QCoreApplication::postEvent(receiver, new MessageEvent(message));
    return true;
}

}  // namespace lkv
