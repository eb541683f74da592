// SPDX-License-Identifier: GPL-3.0-or-later
// The report writer's worker: the writer runs off the GUI thread, its result
// comes back on it, one report runs at a time, and closing while it runs
// stops it without a result.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/view/report/ReportWidgets.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;

// The tests start a ReportWorker with two callbacks, a writer that runs on another thread and a
// done callback that comes back through the event loop of the thread running the tests. Atomic
// flags hold the writer at a known point, so busy, refused and stopped states are checked without
// racing it. The test thread has to process events, by processEvents or qWaitFor, before a result
// can arrive.
ReportResult Outcome(ReportOutcome outcome) {
    ReportResult result;
    result.outcome = outcome;
    return result;
}

TEST(ReportWorker, RunsTheWriterOffTheGuiThreadAndAnswersOnIt) {
    ReportWorker worker;
    // Atomic because the writer's thread stores it; doneThread, seen and results are plain, being
    // touched on the test's thread alone.
    std::atomic<std::thread::id> writerThread{};
    std::atomic<bool> release{false};
    std::thread::id doneThread{};
    int results = 0;
    // Starts as a value neither run returns, so a callback that never set it would show.
    ReportOutcome seen = ReportOutcome::SaveFailed;
    ASSERT_TRUE(worker.Start(
        [&](std::stop_token) {
            writerThread = std::this_thread::get_id();
            while (!release) std::this_thread::sleep_for(1ms);
            return Outcome(ReportOutcome::Saved);
        },
        [&](const ReportResult& result) {
            doneThread = std::this_thread::get_id();
            seen = result.outcome;
            ++results;
        }));
    // Certain, not a matter of timing: the writer loops until release is set.
    EXPECT_TRUE(worker.Busy());
    // The refused callback would raise the same counter, so the later check for exactly 1 also
    // shows it never ran.
    EXPECT_FALSE(worker.Start([](std::stop_token) { return ReportResult{}; }, [&](const ReportResult&) { ++results; }))
        << "one report at a time";
    // The GUI thread keeps running its events meanwhile.
    QCoreApplication::processEvents();
    EXPECT_EQ(results, 0);
    release = true;
    // qWaitFor processes events while it waits; a plain sleep here would keep the result from
    // being delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results > 0; }, 10000));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(seen, ReportOutcome::Saved);
    EXPECT_NE(writerThread.load(), std::this_thread::get_id());
    EXPECT_EQ(doneThread, std::this_thread::get_id());
    EXPECT_FALSE(worker.Busy());

    // And again, once the first is back.
    ASSERT_TRUE(worker.Start([](std::stop_token) { return Outcome(ReportOutcome::CellFailed); },
                             [&](const ReportResult& result) {
                                 seen = result.outcome;
                                 ++results;
                             }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results == 2; }, 10000));
    EXPECT_EQ(seen, ReportOutcome::CellFailed);
}

TEST(ReportWorker, ClosingWhileWritingStopsTheWriterAndDropsItsResult) {
    std::atomic<bool> started{false}, stopped{false};
    int results = 0;
    {
        ReportWorker worker;
        ASSERT_TRUE(worker.Start(
            [&](std::stop_token stop) {
                // An office that never answers until it is told to end.
                started = true;
                while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
                // Read right after the worker's scope ends with no wait between, so the destructor
                // must both request the stop and wait for the writer to return.
                stopped = true;
                return Outcome(ReportOutcome::OfficeFailed);
            },
            [&](const ReportResult&) { ++results; }));
        // Without this wait the worker could be destroyed before the writer had begun, and the
        // test would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    }
    EXPECT_TRUE(stopped);
    // Gives a result still queued its chance to arrive, so 0 means dropped and not merely late.
    QCoreApplication::processEvents();
    EXPECT_EQ(results, 0);
}

TEST(ReportWorker, OneCommandAtATime) {
    ReportWorker worker;
    {
        const ReportWorker::CommandScope first(worker);
        ASSERT_TRUE(first.Held());
        // A second command while the first one's dialog is open.
        const ReportWorker::CommandScope second(worker);
        EXPECT_FALSE(second.Held());
    }
    EXPECT_TRUE(ReportWorker::CommandScope(worker).Held()) << "a command ended without letting go";

    std::atomic<bool> release{false};
    bool back = false;
    ASSERT_TRUE(worker.Start(
        [&](std::stop_token) {
            while (!release) std::this_thread::sleep_for(1ms);
            return ReportResult{};
        },
        [&](const ReportResult&) { back = true; }));
    // A running report refuses a command just as an open command does, though no scope is held
    // here.
    EXPECT_FALSE(ReportWorker::CommandScope(worker).Held()) << "a command while the writer runs";
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return back; }, 10000));
    EXPECT_TRUE(ReportWorker::CommandScope(worker).Held());
}

}  // namespace
}  // namespace lkv

int main(int argc, char** argv) {
    // Has to exist before the tests run, as the results are delivered through its event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
