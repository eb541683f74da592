// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for a condition rather than for a fixed time. The deadlines callers
// pass are generous (loaded machines, sanitizer builds); a wait that succeeds
// returns as soon as the condition holds.

#include <chrono>
#include <thread>

namespace lkv::test {

// Polls until done() holds or the timeout passes; whether it held.
template <typename Done>
bool WaitUntil(Done&& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds poll = std::chrono::milliseconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

// For something that must not happen: polls holds() over the whole span and
// answers false as soon as it fails.
template <typename Holds>
bool StaysTrueFor(Holds&& holds, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    do {
        if (!holds()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return holds();
}

// Waits until value() has not changed for quiet (the thing observed has come
// to rest); false when it still changes at the timeout.
template <typename Value>
bool WaitUntilSteady(Value&& value, std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto last = value();
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        const auto current = value();
        if (current != last) {
            last = current;
            since = now;
        } else if (now - since >= quiet) {
            return true;
        }
        if (now > deadline) return false;
    }
}

}  // namespace lkv::test
