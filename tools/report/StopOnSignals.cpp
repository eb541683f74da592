// SPDX-License-Identifier: GPL-3.0-or-later
#include "StopOnSignals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

namespace lkv {

namespace {

// Routes the termination signals through a signalfd to one thread, which records the first and
// requests a stop. The constructor blocks the signals before starting that thread; the destructor
// wakes it through an eventfd, joins it, drains what is pending and restores the mask last.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, sig);
    return set;
}

}  // namespace

StopOnSignals::StopOnSignals() {
    const sigset_t set = StopSignals();
    // Blocking comes first because a signalfd yields only signals that are not delivered the usual
    // way, and the new thread inherits this mask.
    if (pthread_sigmask(SIG_BLOCK, &set, &previous_) != 0) return;
    masked_ = true;
    signalFd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (signalFd_ < 0 || wakeFd_ < 0) {
        // Without a taker the signals keep their usual effect.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        masked_ = false;
        return;
    }
    taker_ = std::thread([this] { TakeSignals(); });
}

StopOnSignals::~StopOnSignals() {
    if (taker_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
        taker_.join();
        // Signals that came during the scope are taken by it, not delivered after.
        while (TakeOne()) {}
    }
    if (signalFd_ >= 0) close(signalFd_);
    if (wakeFd_ >= 0) close(wakeFd_);
    // Unblocking before the drain would deliver a still pending signal.
    if (masked_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int StopOnSignals::Received() const { return received_.load(); }

void StopOnSignals::TakeSignals() {
    for (;;) {
        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;  // EINTR
        // The wake-up wins over a waiting signal, which the destructor's drain then takes.
        if (fds[1].revents) return;
        if (fds[0].revents) TakeOne();
    }
}

bool StopOnSignals::TakeOne() {
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so an empty queue fails the read and ends the drain.
    if (read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return false;
    int none = 0;
    // Succeeds only while the value is 0: SIGINT followed by SIGTERM leaves SIGINT.
    received_.compare_exchange_strong(none, static_cast<int>(info.ssi_signo));
    source_.request_stop();
    return true;
}

}  // namespace lkv
