// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a stop request for the scope of a
// long command, so that it can end its office and clean up instead of dying
// in the middle. The signals are blocked on the constructing thread and every
// thread it starts later; one thread of this object takes them.

#include <signal.h>

#include <atomic>
#include <stop_token>
#include <thread>

namespace lkv {

class StopOnSignals {
  public:
    StopOnSignals();
    // Restores the signal mask; signals that came meanwhile are not delivered again.
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    std::stop_token Token() const { return source_.get_token(); }
    // The first signal taken, or 0.
    int Received() const;

  private:
    void TakeSignals();
    // Reads one pending signal; false when none is pending.
    bool TakeOne();

    std::stop_source source_;
    int signalFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<int> received_{0};
    std::thread taker_;
    bool masked_ = false;
    sigset_t previous_{};
};

}  // namespace lkv
