// SPDX-License-Identifier: GPL-3.0-or-later
// Stop signals taken for the scope of a command: they become a stop request
// instead of ending the process, and the signal mask is as before afterwards.

#include "tools/report/StopOnSignals.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace lkv {
namespace {

using namespace std::chrono_literals;

bool Blocked(int sig) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, sig) == 1;
}

TEST(StopOnSignals, EachStopSignalBecomesAStopRequest) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        ASSERT_FALSE(Blocked(sig));
        {
            StopOnSignals signals;
            const std::stop_token token = signals.Token();
            EXPECT_FALSE(token.stop_requested());
            EXPECT_EQ(signals.Received(), 0);
            // Sent to the process, as kill(1) does, from a thread started meanwhile.
            std::thread([sig] { kill(getpid(), sig); }).join();
            const auto until = std::chrono::steady_clock::now() + 20s;
            while (!token.stop_requested() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(10ms);
            EXPECT_TRUE(token.stop_requested());
            EXPECT_EQ(signals.Received(), sig);
            // A second signal neither ends the process nor replaces the first.
            kill(getpid(), SIGTERM);
            EXPECT_EQ(signals.Received(), sig);
        }
        EXPECT_FALSE(Blocked(sig)) << "the mask is restored";
    }
}

TEST(StopOnSignals, NoSignalNoStop) {
    StopOnSignals signals;
    EXPECT_FALSE(signals.Token().stop_requested());
    EXPECT_EQ(signals.Received(), 0);
}

}  // namespace
}  // namespace lkv
