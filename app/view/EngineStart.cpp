// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/EngineStart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace lkv {

namespace {

// Runs the engine's initialiser on a thread of its own and lets the GUI thread wait for it in a
// local event loop. The thread stores the result, then the finished flag, then posts the event
// that quits the loop. Wait reads the flags in the opposite order, so a finished start never shows
// a stale result.
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

bool EngineStartWake::event(QEvent* e) {
    if (e->type() != kWakeEvent) return QObject::event(e);
    if (onWake) onWake();
    return true;
}

EngineStart::EngineStart(std::function<bool()> init) {
    wakeTarget_.onWake = [this] {
        if (waitingLoop_) waitingLoop_->quit();
    };
    thread_ = std::thread([this, init = std::move(init)] {
        const bool ok = init ? init() : false;
        succeeded_.store(ok, std::memory_order_release);
        finished_.store(true, std::memory_order_release);
        // The queue owns the event and deletes it once delivered.
        QCoreApplication::postEvent(&wakeTarget_, new QEvent(kWakeEvent));
    });
}

EngineStart::~EngineStart() {
    if (thread_.joinable()) thread_.join();
    // The wake-up the thread queued must not reach a destroyed object.
    QCoreApplication::removePostedEvents(&wakeTarget_);
}

EngineStart::Outcome EngineStart::Wait(std::chrono::milliseconds limit) {
    if (!Finished()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(limit);
        waitingLoop_ = &loop;
        // The thread may have finished since the first check, and then no loop is needed. If it
        // finishes after this one, its queued event still ends the loop.
        if (!Finished()) loop.exec();
        waitingLoop_ = nullptr;
    }
    if (!Finished()) return Outcome::TimedOut;
    return succeeded_.load(std::memory_order_acquire) ? Outcome::Ready : Outcome::Failed;
}

}  // namespace lkv
