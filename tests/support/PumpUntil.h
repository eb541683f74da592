// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for a condition that the GUI thread's own events bring about
// (timers, queued calls): runs the event loop until it holds.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace lkv::test {

// Whether done() held before the generous limit passed.
template <typename Done>
bool PumpUntil(Done done, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace lkv::test
