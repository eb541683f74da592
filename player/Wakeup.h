// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waits of the engine's threads that end when another thread says something
// changed, or at a time. A signal given while nobody waits is kept, so none is
// lost between a look at the state and the wait.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace lkv::engine {

inline constexpr double kNever = std::numeric_limits<double>::infinity();

double Now();  // seconds, monotonic (Engine.cpp)

// One waiting thread, any number of signalling ones.
class Wakeup {
  public:
    void Signal() {
        {
            std::lock_guard guard(lock_);
            signalled_ = true;
        }
        changed_.notify_one();
    }

    // Until signalled or until deadline (Now() seconds, kNever for none);
    // takes the signal.
    void WaitUntil(double deadline) {
        std::unique_lock guard(lock_);
        while (!signalled_) {
            if (deadline == kNever) {
                changed_.wait(guard);
                continue;
            }
            const double left = deadline - Now();
            if (left <= 0) break;
            changed_.wait_for(guard, std::chrono::duration<double>(left));
        }
        signalled_ = false;
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

// The refresh ticker's turns: it asks for a refresh, waits until the event
// loop has handled it, then until the time the refresh named or a wake.
class RefreshSchedule {
  public:
    // Ticker: true when the next refresh is to be asked for, false once aborted.
    bool WaitForTurn(const std::atomic<int>& abort) {
        std::unique_lock guard(lock_);
        for (;;) {
            if (abort) return false;
            if (!pending_ && (woken_ || Now() >= due_)) {
                woken_ = false;
                pending_ = true;
                return true;
            }
            if (pending_ || due_ == kNever)
                changed_.wait(guard);
            else
                changed_.wait_for(guard, std::chrono::duration<double>(due_ - Now()));
        }
    }

    // Event loop, after a refresh: when the next one is due (kNever: only
    // when woken).
    void Handled(double due) {
        {
            std::lock_guard guard(lock_);
            pending_ = false;
            due_ = due;
        }
        // Without a time the ticker sleeps on until a wake anyway.
        if (due != kNever) changed_.notify_one();
    }

    // Any thread: something a refresh must look at has changed (a picture
    // queued, a pause, step, speed or seek, the player closing).
    void Wake() {
        {
            std::lock_guard guard(lock_);
            woken_ = true;
        }
        changed_.notify_one();
    }

    // Decoder, a picture queued: a refresh already asked for or due at a time
    // will look at it, so only an idle ticker is woken.
    void Nudge() {
        {
            std::lock_guard guard(lock_);
            if (!pending_ && due_ != kNever) return;
            woken_ = true;
        }
        changed_.notify_one();
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool pending_ = false;  // asked for and not yet handled
    bool woken_ = true;     // the first turn comes at once
    double due_ = kNever;
};

}  // namespace lkv::engine
