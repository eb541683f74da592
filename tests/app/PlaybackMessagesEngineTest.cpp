// SPDX-License-Identifier: GPL-3.0-or-later
// The controller on the real engine as the program runs it: the tick fires
// from a GUI-thread timer while the engine's threads post their messages
// (10007 output lost, 10009 read error) through the application's sink and
// another thread posts graph clicks (10010); every message is handled on the
// GUI thread. Under ThreadSanitizer this shows the tick's reads of the
// engine's state and the message paths free of races.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "app/view/playback/PlaybackEngine.h"
#include "platform/messages/MainViewHandle.h"
#include "app/view/playback/MainViewMessageSink.h"
#include "tests/app/PlaybackFakes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "lkv_app_playback_messages_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

struct CopiedClip : FakeRecordings {
    std::filesystem::path clip;
    std::optional<std::filesystem::path> PathOf(const std::string&) const override { return clip; }
    FileAccess CheckAccess(const std::filesystem::path&) const override { return FileAccess::kReadable; }
};

// The view's two timers on the GUI thread; the tick runs 25 times as often
// as the program's, so a few seconds of play give many ticks.
class QtTimers final : public PlaybackTimers {
  public:
    explicit QtTimers(std::function<void()> onTick) {
        QObject::connect(&tick_, &QTimer::timeout, [this, onTick = std::move(onTick)] {
            ++ticks;
            onTick();
        });
    }
    void StartTick(int periodMs) override { tick_.start(std::max(periodMs / 25, 10)); }
    void StopTick() override { tick_.stop(); }
    bool TickRunning() const override { return tick_.isActive(); }
    void StartKeepAlive(int) override {}
    void StopKeepAlive() override {}
    int ticks = 0;

  private:
    QTimer tick_;
};

// Stands in for the main view: the messages the view routes to playback.
class ViewStandIn final : public QObject {
  public:
    PlaybackController* controller = nullptr;
    int resets = 0, readErrors = 0, graphSeeks = 0;

  protected:
    bool event(QEvent* e) override {
        MessageEvent* m = MessageEvent::From(e);
        if (!m) return QObject::event(e);
        const WindowMessage& message = m->message();
        switch (message.number) {
            case msg::WM_VIEW_RESET_RENDERERS:
                ++resets;
                controller->OnResetRenderers();
                break;
            case msg::WM_VIEW_READ_ERROR:
                ++readErrors;
                controller->OnReadError(message.wParam, message.lParam);
                break;
            case msg::WM_VIEW_GRAPH_SEEK:
                ++graphSeeks;
                controller->OnGraphSeek(static_cast<int>(message.lParam));
                break;
            default: break;
        }
        return true;
    }
};

class PlaybackMessagesEngineTest : public EngineTest {
  protected:
    void SetUp() override {
        App();
        EngineTest::SetUp();
        SetMessageSink(std::make_shared<MainViewMessageSink>());
        SetMainViewHandle(&view_);
    }
    void TearDown() override {
        SetMainViewHandle(nullptr);
        controller_.reset();
        engine_.reset();
        EngineTest::TearDown();
        if (!recordings_.clip.empty()) std::filesystem::remove(recordings_.clip);
    }
    // Runs the GUI thread's events until done holds.
    template <typename Done>
    bool Pump(Done&& done, std::chrono::milliseconds timeout) {
        return WaitUntil(
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return done();
            },
            timeout, 1ms);
    }

    FakeDisplays displays_;
    FakePlaylist playlist_;
    NowPlaying now_;
    CopiedClip recordings_;
    QtTimers timers_{[this] {
        if (controller_) controller_->OnTick();
    }};
    FakeScreenSaver screenSaver_;
    ViewStandIn view_;
    std::unique_ptr<PlayerEngineControl> engine_;
    std::unique_ptr<PlaybackController> controller_;
};

TEST_F(PlaybackMessagesEngineTest, TickAndEngineMessagesTogetherWhilePlaying) {
    const std::filesystem::path source = LongClip();
    ASSERT_FALSE(source.empty());
    recordings_.clip = MediaDir() / ("messages-" + std::to_string(getpid()) + ".mp4");
    std::filesystem::copy_file(source, recordings_.clip, std::filesystem::copy_options::overwrite_existing);
    playlist_.rows = {"row0"};
    recordings_.byName["row0"].frameCount = 1800;  // 60 s at 30 frames a second
    engine_ = std::make_unique<PlayerEngineControl>();
    controller_ = std::make_unique<PlaybackController>(
        PlaybackPorts{*engine_, displays_, playlist_, recordings_, timers_, screenSaver_}, now_);
    view_.controller = controller_.get();

    ASSERT_TRUE(controller_->PlayRow(0));
    const PlayerId player = controller_->state().player;
    ASSERT_TRUE(Pump([&] { return Screen().NewPictureCount() > 3; }, 30s));

    // Graph clicks posted from another thread while the tick runs.
    constexpr int kClicks = 40;
    std::atomic<int> posted{0};
    std::thread clicker([&] {
        for (int i = 0; i < kClicks; ++i) {
            if (PostToMainView({msg::WM_VIEW_GRAPH_SEEK, 0, 500 + (i * 997) % 3000})) ++posted;
            std::this_thread::sleep_for(15ms);
        }
    });
    // The output is lost meanwhile: the engine posts 10007 and the ticks
    // carry the rebuild through.
    const int made = renderersMade_.load();
    Screen().ForceDeviceLost();
    const bool rebuilt = Pump([&] { return view_.resets > 0 && renderersMade_.load() > made; }, 60s);
    clicker.join();
    ASSERT_TRUE(rebuilt);
    ASSERT_TRUE(Pump([&] { return view_.graphSeeks == posted.load(); }, 30s));
    EXPECT_EQ(posted.load(), kClicks);
    EXPECT_TRUE(controller_->HasPlayer());
    EXPECT_EQ(controller_->state().player, player);
    // Pictures come again on the rebuilt output, and the ticks follow them.
    const int ticks = timers_.ticks;
    ASSERT_TRUE(Pump([&] { return Screen().NewPictureCount() > 3 && timers_.ticks > ticks + 20; }, 60s));
    EXPECT_GT(displays_.position, 0);

    // The file is cut short under the engine: its read error (10009) stops
    // the player from the GUI thread and tells the user once.
    std::filesystem::resize_file(recordings_.clip, std::filesystem::file_size(recordings_.clip) / 8);
    controller_->OnGraphSeek(9'000);
    ASSERT_TRUE(Pump([&] { return !controller_->HasPlayer(); }, 60s));
    EXPECT_GE(view_.readErrors, 1);
    EXPECT_EQ(displays_.messages, std::vector<ids::StringId>{ids::kStrPlaybackFailed});
    EXPECT_FALSE(timers_.TickRunning());
}

}  // namespace
}  // namespace lkv::test
