// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's start-up thread, waited for with the GUI thread's events
// running: a start that needs the GUI thread finishes; a stalled one times
// out; a failed one is reported as such.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/view/EngineStart.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;

int argc = 1;
char name[] = "engine-start-test";
char* argv[] = {name, nullptr};

QCoreApplication& App() {
    static QCoreApplication app(argc, argv);
    return app;
}

// Answers a blocking call on the thread it lives on. Called by name, so that
// no functor of ours is shared between the threads: the thread sanitizer
// cannot see the order Qt's blocking call gives.
class GuiSide : public QObject {
    Q_OBJECT
public:
    std::atomic<bool> ranOnGui{false};
    Q_INVOKABLE void Answer() { ranOnGui = QThread::currentThread() == thread(); }
};

// What the renderer set-up does: a blocking call into the GUI thread.
bool InitNeedingGuiThread(GuiSide* gui) {
    QMetaObject::invokeMethod(gui, "Answer", Qt::BlockingQueuedConnection);
    return gui->ranOnGui.load();
}

TEST(EngineStart, StartThatNeedsTheGuiThreadFinishesWhileWaiting) {
    App();
    GuiSide gui;
    EngineStart start([&] { return InitNeedingGuiThread(&gui); });
    EXPECT_EQ(start.Wait(30s), EngineStart::Outcome::Ready);
}

TEST(EngineStart, StartThatFinishedBeforeTheWaitIsReady) {
    App();
    std::atomic<bool> ran{false};
    EngineStart start([&] { return ran = true; });
    while (!start.Finished()) QThread::yieldCurrentThread();
    EXPECT_EQ(start.Wait(0ms), EngineStart::Outcome::Ready);
    EXPECT_TRUE(ran);
}

TEST(EngineStart, FailedStartIsReportedAsFailure) {
    App();
    EngineStart start([] { return false; });
    EXPECT_EQ(start.Wait(30s), EngineStart::Outcome::Failed);
}

TEST(EngineStart, StalledStartTimesOutAndEventsKeepRunning) {
    App();
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    bool timerFired = false;
    {
        EngineStart start([&] {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
            return true;
        });
        QTimer::singleShot(10ms, [&] { timerFired = true; });
        EXPECT_EQ(start.Wait(300ms), EngineStart::Outcome::TimedOut);
        EXPECT_TRUE(timerFired);
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }
}

}  // namespace
}  // namespace lkv

#include "EngineStartTest.moc"
