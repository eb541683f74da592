// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/PumpUntil.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/messages/WindowMessage.h"
#include "platform/messages/WindowTimers.h"
#include "platform/messages/ReleasedKeyAction.h"

namespace lkv {
namespace {

using test::PumpUntil;

// Exercises the message layer with a real Qt event loop and receivers that record what reaches
// them. A sent message is handled before the call returns, while a posted one waits for the loop,
// which the tests run through PumpUntil. Later tests cover timers, the debug channel and keys that
// act on release. App() makes the one application object that Qt allows in a process, and its
// arguments are static because Qt keeps referring to them.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "lkv_messages_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Received {
    WindowMessage message;
    std::string text;  // lParam read as a path while the message is handled
    // The thread that ran event(), to be compared with the one the receiver lives on.
    Qt::HANDLE thread;
};

// Records each message and answers with twice its wParam, so a sender can tell that the reply was
// worked out from its own message: 21 comes back as 42.
class Receiver : public QObject {
  public:
    std::vector<Received> received;
    // Off unless a test sends text, because other tests put plain numbers in lParam and those must
    // not be read through as pointers.
    bool readTextParam = false;

  protected:
    bool event(QEvent* e) override {
        if (auto* m = MessageEvent::From(e)) {
            Received r{m->message(), {}, QThread::currentThreadId()};
            // The text is copied while the message is being handled, since the sender's string
            // need not outlive the call.
            if (readTextParam) r.text = reinterpret_cast<const char*>(m->message().lParam);
            received.push_back(r);
            m->setResult(static_cast<LResult>(m->message().wParam) * 2);
            return true;
        }
        return QObject::event(e);
    }
};

class MessagesTest : public ::testing::Test {
  protected:
    void SetUp() override { App(); }
    // The main view handle is shared by the whole process, so it is cleared to keep one test's
    // receiver from reaching the next.
    void TearDown() override { SetMainViewHandle(nullptr); }
};

TEST_F(MessagesTest, SentMessageIsHandledBeforeTheCallReturns) {
    Receiver r;
    r.readTextParam = true;
    std::string path = "/media/card/Event";
    auto result = SendMessage(&r, {msg::WM_VIEW_OPEN_FOLDER, 21, reinterpret_cast<LParam>(path.c_str())});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 42);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].message.number, msg::WM_VIEW_OPEN_FOLDER);
    EXPECT_EQ(r.received[0].text, path);
}

TEST_F(MessagesTest, SentFromAnotherThreadIsHandledOnTheReceiversThreadBeforeReturning) {
    Receiver r;
    r.readTextParam = true;
    std::atomic<bool> done{false};
    std::optional<LResult> result;
    std::size_t seenWhenReturned = 0;
    std::thread worker([&] {
        std::string progress = "step 3";  // lives only during the call
        result = SendMessage(&r, {msg::WM_FORMAT_PROGRESS, 3, reinterpret_cast<LParam>(progress.c_str())});
        // Counted on the worker right after the call returns. A 1 here shows that the handling had
        // already finished by then, not just at some time before the join.
        seenWhenReturned = r.received.size();
        done = true;
    });
    // The receiver lives on this thread, so its events have to be run here while the worker waits
    // inside SendMessage. Joining first would leave both threads waiting for each other.
    PumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 6);
    EXPECT_EQ(seenWhenReturned, 1u);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].thread, QThread::currentThreadId());
    EXPECT_EQ(r.received[0].text, "step 3");
}

// Swallows every event before its receiver sees it.
class Swallow : public QObject {
  protected:
    // Returning true makes Qt drop the event before event() runs, so no result is ever set on it.
    // Events of other kinds pass through.
    bool eventFilter(QObject*, QEvent* e) override { return MessageEvent::Is(e); }
};

TEST_F(MessagesTest, SendAcrossThreadsThatIsNeverHandledReturnsEmptyWithoutHanging) {
    Receiver r;
    Swallow swallow;
    r.installEventFilter(&swallow);
    std::atomic<bool> done{false};
    // Starts with a value so that an empty result at the end must come from SendMessage.
    std::optional<LResult> result = 99;
    std::thread worker([&] {
        result = SendMessage(&r, {msg::WM_VIEW_TOGGLE_PLAY, 1, 0});
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(r.received.empty());
}

TEST_F(MessagesTest, PostedMessagesWaitForTheEventLoopAndKeepTheirOrder) {
    Receiver r;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(PostMessage(&r, {msg::WM_VIEW_SORT_LIST, 0, i}));
    // Posting just queues the message, so nothing may have arrived before the loop runs.
    EXPECT_TRUE(r.received.empty());
    PumpUntil([&] { return r.received.size() == 5; });
    ASSERT_EQ(r.received.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.received[i].message.lParam, i);
    EXPECT_FALSE(PostMessage(nullptr, {msg::WM_VIEW_SORT_LIST, 0, 0}));
    EXPECT_FALSE(SendMessage(nullptr, {msg::WM_VIEW_SORT_LIST, 0, 0}).has_value());
}

TEST_F(MessagesTest, PostingFromManyThreadsDeliversEveryMessageOnTheReceiversThread) {
    Receiver view;
    SetMainViewHandle(&view);
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each message carries its own number, from 0 up to 3 * 200 + 199 = 799, so a lost or
            // doubled one can be noticed.
            for (int i = 0; i < kEach; ++i) PostToMainView({msg::WM_VIEW_READ_ERROR, 1, t * kEach + i});
        });
    for (auto& th : threads) th.join();
    PumpUntil([&] { return view.received.size() == kThreads * kEach; });
    ASSERT_EQ(view.received.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<bool> seen(kThreads * kEach, false);
    for (const auto& r : view.received) {
        EXPECT_EQ(r.thread, QThread::currentThreadId());
        // at() throws on a number outside the range. With 800 messages received and 800 different
        // numbers seen, each one arrived exactly once.
        seen.at(r.message.lParam) = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kThreads * kEach);
}

TEST_F(MessagesTest, NothingReachesTheMainViewWhileItsHandleIsUnset) {
    Receiver view;
    EXPECT_FALSE(SendToMainView({msg::WM_VIEW_TOGGLE_PLAY, 0, 0}).has_value());
    EXPECT_FALSE(PostToMainView({msg::WM_VIEW_MAXIMIZE, 0, 0}));
    // Running the loop shows that the refused post was not kept in the queue for later.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.received.empty());

    SetMainViewHandle(&view);
    EXPECT_TRUE(SendToMainView({msg::WM_VIEW_TOGGLE_PLAY, 0, 0}).has_value());
    EXPECT_EQ(view.received.size(), 1u);
}

TEST_F(MessagesTest, HandleOfADestroyedViewActsAsUnset) {
    auto view = std::make_unique<Receiver>();
    SetMainViewHandle(view.get());
    ASSERT_TRUE(PostToMainView({msg::WM_VIEW_RESET_RENDERERS, 0, 0}));
    view.reset();  // its queued message goes with it
    // The handle turns null by itself when the object is destroyed; no one called
    // SetMainViewHandle again.
    EXPECT_TRUE(MainViewHandle().isNull());
    EXPECT_FALSE(SendToMainView({msg::WM_VIEW_TOGGLE_PLAY, 0, 0}).has_value());
    EXPECT_FALSE(PostToMainView({msg::WM_VIEW_RESET_RENDERERS, 0, 0}));
    // An event still queued for the destroyed view would be delivered here.
    QCoreApplication::processEvents();
}

TEST_F(MessagesTest, PackedParametersRoundTrip) {
    // -3 is stored as 0xFFFD in the low 16 bits and has to come back with its sign, without its
    // sign bits spilling into the 700 above it.
    const LParam p = MakeLParam(-3, 700);
    EXPECT_EQ(SignedLoWord(p), -3);
    EXPECT_EQ(HiWord(p), 700);
    const WParam w = MakeWParam(msg::SB_THUMBTRACK, 128);
    EXPECT_EQ(LoWord(w), msg::SB_THUMBTRACK);
    EXPECT_EQ(HiWord(w), 128);
}

TEST_F(MessagesTest, ScrollParametersKeepPositionsPastSixteenBits) {
    // The positions sit on both sides of the 16-bit limit, 65535 and 65536, and go up to the
    // largest int. A position cut to 16 bits would turn 150000 into 18928.
    struct Case {
        std::uint32_t code;
        int position;
    } cases[] = {{msg::SB_THUMBTRACK, 0},
                 {msg::SB_THUMBTRACK, 65535},
                 {msg::SB_ENDSCROLL, 65536},
                 {msg::SB_THUMBTRACK, 150000},
                 {msg::SB_ENDSCROLL, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        const WParam w = MakeScrollWParam(c.code, c.position);
        EXPECT_EQ(ScrollCode(w), c.code) << c.position;
        EXPECT_EQ(ScrollPosition(w), c.position);
    }
    // Frame 150000 in the parameter's bits: the code below, the position above.
    EXPECT_EQ(MakeScrollWParam(msg::SB_THUMBTRACK, 150000), (WParam{150000} << 16) | msg::SB_THUMBTRACK);
}

TEST_F(MessagesTest, TimersTickByIdAndRestartWithTheNewInterval) {
    QObject window;
    std::vector<int> ticks;
    WindowTimers timers(&window, [&](int id) { ticks.push_back(id); });
    timers.Start(2, 250);
    EXPECT_EQ(timers.Interval(2), 250);
    timers.Start(2, 5);  // same id: restarted, not doubled
    EXPECT_EQ(timers.Interval(2), 5);
    timers.Start(1, 5);
    // The counts are lower bounds, because one timer may tick more often while the loop still
    // waits for the other.
    PumpUntil([&] {
        return std::count(ticks.begin(), ticks.end(), 1) >= 2 && std::count(ticks.begin(), ticks.end(), 2) >= 2;
    });
    EXPECT_GE(std::count(ticks.begin(), ticks.end(), 1), 2);
    EXPECT_GE(std::count(ticks.begin(), ticks.end(), 2), 2);

    timers.Stop(2);
    EXPECT_FALSE(timers.IsActive(2));
    EXPECT_TRUE(timers.IsActive(1));
    // -1 stands for no running timer, whether the id was stopped or, like 7, never started.
    EXPECT_EQ(timers.Interval(2), -1);
    EXPECT_EQ(timers.Interval(7), -1);
    timers.StopAll();
    // Cleared after StopAll, so whatever is found later must have come from a stopped timer.
    ticks.clear();
    // Ten of the stopped timers' intervals, with events running: no tick.
    PumpUntil([&] { return !ticks.empty(); }, 50);
    EXPECT_TRUE(ticks.empty());
}

// Reads what the process writes to stderr while f runs.
template <typename F>
std::string CaptureStderr(F f) {
    // Text already buffered belongs to the real stderr, so it has to leave before the descriptor
    // is switched.
    std::fflush(stderr);
    std::FILE* tmp = std::tmpfile();
    // A second descriptor for the real stderr, without which it could not be put back afterwards.
    const int saved = dup(fileno(stderr));
    // Switching the descriptor instead of the stream also catches output written straight to the
    // descriptor.
    dup2(fileno(tmp), fileno(stderr));
    f();
    // Flushed before the switch back, or buffered text would land on the real stderr and be
    // missing from the result.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    // The duplicated descriptor shares its file position with tmp, which therefore stands at the
    // end of what was written.
    std::rewind(tmp);
    std::string out;
    char buf[256];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, tmp)) out.append(buf, n);
    std::fclose(tmp);
    return out;
}

TEST_F(MessagesTest, DebugChannelWritesToStderrOnlyWhenSwitchedOn) {
    // "1" alone switches the channel on; "yes" does not. As the cases run in one process, the
    // variable has to be looked up again for each line and not remembered from the first.
    struct Case {
        const char* value;
        bool written;
    } cases[] = {{nullptr, false}, {"0", false}, {"yes", false}, {"1", true}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("LKV_DEBUG", c.value, 1);
        else
            unsetenv("LKV_DEBUG");
        const std::string out = CaptureStderr([] { DebugLine("------> reset"); });
        EXPECT_EQ(out == "------> reset\n", c.written) << (c.value ? c.value : "(unset)") << ": " << out;
    }
    unsetenv("LKV_DEBUG");
}

TEST_F(MessagesTest, DebugCaptureSeesLinesWhileInstalled) {
    std::vector<std::string> lines;
    {
        // The capture lasts as long as this object, so the line written after the block must not
        // be recorded.
        DebugCapture capture([&](const std::string& l) { lines.push_back(l); });
        DebugLine("VK_SPACE!!!!!!!!!!!!!!!!");
    }
    DebugLine("after");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "VK_SPACE!!!!!!!!!!!!!!!!");
}

// Key events as the program receives them: (press?, server time, Qt's repeat flag).
struct KeyEventAt {
    bool press;
    unsigned long time;
    bool autoRepeat = false;
};

TEST_F(MessagesTest, AKeyActsOnceWhenLetGoHoweverItsRepeatsArrive) {
    // A held key sends a release and a press for each repeat. Such a pair must not act, whether Qt
    // flags it or the two merely share a server time, and the case with 680 and 681 lets them
    // differ by one. In "two taps" the press at 400 is far from the release at 180, so both
    // releases act.
    const struct {
        const char* what;
        std::vector<KeyEventAt> events;
        int acts;
    } cases[] = {
        {"a tap", {{true, 100}, {false, 180}}, 1},
        {"held, repeats flagged by Qt",
         {{true, 100}, {false, 600, true}, {true, 600, true}, {false, 640, true}, {true, 640, true}, {false, 900}},
         1},
        {"held, repeats Qt missed (same server time)",
         {{true, 100}, {false, 600}, {true, 600}, {false, 640}, {true, 640}, {false, 680}, {true, 681}, {false, 900}},
         1},
        {"two taps", {{true, 100}, {false, 180}, {true, 400}, {false, 480}}, 2},
        {"held, then a tap", {{true, 100}, {false, 600}, {true, 600}, {false, 900}, {true, 1200}, {false, 1280}}, 2},
        {"a release whose press another window had", {{false, 50}}, 1},
    };
    for (const auto& c : cases) {
        int acts = 0;
        ReleasedKeyAction key([&] { ++acts; });
        // Delivered back to back, as events read together from the server are.
        for (const KeyEventAt& e : c.events) {
            if (e.press)
                key.Press(e.time, e.autoRepeat);
            else
                key.Release(e.time, e.autoRepeat);
        }
        // A release cannot act at once, because a press that follows may show it to be a repeat.
        // The last one is still pending when the events run out, so the loop has to run before the
        // actions are counted.
        PumpUntil([&] { return !key.Pending(); });
        EXPECT_FALSE(key.Pending()) << c.what;
        EXPECT_EQ(acts, c.acts) << c.what;
    }
}

}  // namespace
}  // namespace lkv
