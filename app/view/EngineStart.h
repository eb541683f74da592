// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the playback engine on a thread of its own while the user types the
// viewing password. The engine's renderers set themselves up through the GUI
// thread, so the wait for the thread runs a local event loop instead of
// blocking the GUI thread.

#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class QEventLoop;

namespace lkv {

// Takes the start thread's wake-up on the GUI thread. A posted event rather
// than a queued functor: the event queue's lock orders the hand-over for the
// thread sanitizer, where a functor's reference count inside Qt would not.
class EngineStartWake final : public QObject {
  public:
    std::function<void()> onWake;
    bool event(QEvent* e) override;
};

class EngineStart {
  public:
    enum class Outcome { Ready, Failed, TimedOut };

    // init runs on the new thread at once; true when the engine is usable.
    explicit EngineStart(std::function<bool()> init);
    // Joins the thread; after a time-out the caller ends the process without
    // running destructors, since the thread may never return.
    ~EngineStart();
    EngineStart(const EngineStart&) = delete;
    EngineStart& operator=(const EngineStart&) = delete;

    // Waits at most limit from now, keeping the GUI thread's events running.
    Outcome Wait(std::chrono::milliseconds limit);
    bool Finished() const { return finished_.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> finished_{false};
    std::atomic<bool> succeeded_{false};
    EngineStartWake wakeTarget_;        // lives on the GUI thread
    QPointer<QEventLoop> waitingLoop_;  // GUI thread only
    std::thread thread_;
};

}  // namespace lkv
