// SPDX-License-Identifier: GPL-3.0-or-later
// The engine drawing into widgets on the GUI thread (offscreen): the window
// turns black on request, and the renderer recovery runs from the event loop
// without blocking it.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/support/PumpUntil.h"
#include "platform/messages/MainViewHandle.h"
#include "app/view/playback/MainViewMessageSink.h"
#include "player/MessageSink.h"
#include "player/Player.h"
#include "render/WidgetRenderer.h"
#include "tests/support/MessageProbe.h"
#include "tests/support/TestMedia.h"

namespace lkv {
namespace {

using test::PumpUntil;

// Share of pixels that are not black.
double LitShare(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::size_t lit = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) lit += (rgb.pixel(x, y) & 0xFFFFFFu) != 0;
    return rgb.isNull() ? 0 : double(lit) / double(rgb.width() * rgb.height());
}

class VideoWindowEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        for (QWidget* window : {&picture_, &backdrop_}) {
            window->resize(320, 240);
            window->show();
        }
        SetMainViewHandle(&view_);
        SetMessageSink(std::make_shared<MainViewMessageSink>());
        ASSERT_TRUE(InitEngine(&picture_, &backdrop_));
    }
    void TearDown() override {
        if (player_) ClosePlayer(player_);
        ShutdownEngine();
        SetMessageSink(nullptr);
        SetMainViewHandle(nullptr);
    }

    void Play() {
        const auto file = test::ShortClip();
        ASSERT_FALSE(file.empty());
        player_ = OpenPlayer(file.parent_path(), file.filename().string());
        ASSERT_NE(player_, nullptr);
        SetVisible(player_, true);
        Resume(player_);
        ASSERT_TRUE(PumpUntil([&] { return GetPlayerStats(player_).picturesShown > 3; }, 10000));
        ASSERT_TRUE(PumpUntil([&] { return LitShare(picture_.grab().toImage()) > 0.5; }, 5000));
    }

    test::MessageProbe view_;
    QWidget picture_;
    QWidget backdrop_;
    VideoState* player_ = nullptr;
};

TEST_F(VideoWindowEngineTest, BlankedWindowIsBlackAfterStop) {
    Play();
    ClosePlayer(player_);
    player_ = nullptr;
    // Repaints after the stop still show the last picture ...
    ASSERT_GT(LitShare(picture_.grab().toImage()), 0.5);
    BlankVideo(0);
    // ... until the window is blanked; then every repaint is black.
    EXPECT_TRUE(PumpUntil([&] { return LitShare(picture_.grab().toImage()) == 0; }, 5000));
    picture_.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(LitShare(picture_.grab().toImage()), 0);
}

// A resize reaches the paused picture too: it is converted again to the new
// size in the recording's shape, with black bars beside it.
TEST_F(VideoWindowEngineTest, PausedPictureFollowsTheWindowSizeInItsShape) {
    Play();
    HoldPaused(player_);
    auto* renderer = dynamic_cast<WidgetRenderer*>(EngineRenderer(0).get());
    ASSERT_NE(renderer, nullptr);
    const auto shownSize = [&] {
        GrabbedPicture shown;
        return renderer->GrabPicture(shown) == kRenderOk ? QSize(shown.width, shown.height) : QSize();
    };
    ASSERT_TRUE(PumpUntil([&] { return shownSize() == QSize(320, 240); }, 5000));
    picture_.resize(640, 360);
    ASSERT_TRUE(PumpUntil([&] { return shownSize() == QSize(480, 360); }, 5000)) << shownSize().width();
    ASSERT_TRUE(PumpUntil(
        [&] {
            const QImage shot = picture_.grab().toImage();
            return shot.size() == QSize(640, 360) && LitShare(shot.copy(0, 0, 80, 360)) == 0 &&
                   LitShare(shot.copy(560, 0, 80, 360)) == 0 && LitShare(shot.copy(80, 0, 480, 360)) > 0.5;
        },
        5000))
        << "not pillarboxed";
}

TEST_F(VideoWindowEngineTest, RecoveryCompletesWhileTheEventLoopRuns) {
    Play();
    auto* lost = dynamic_cast<WidgetRenderer*>(EngineRenderer(0).get());
    ASSERT_NE(lost, nullptr);
    lost->ForceDeviceLost();
    ASSERT_TRUE(PumpUntil(
        [&] { return !view_.received.empty() && view_.received[0].message.number == msg::WM_VIEW_RESET_RENDERERS; },
        5000));

    // The main view's tick: begin once, then poll and go back to the event loop.
    BeginRecoverRenderers();
    RecoveryStatus status = RecoveryStatus::kPending;
    QElapsedTimer clock;
    clock.start();
    while (status == RecoveryStatus::kPending && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        status = PollRecoverRenderers();
    }
    ASSERT_EQ(status, RecoveryStatus::kDone);
    EXPECT_EQ(PollRecoverRenderers(), RecoveryStatus::kIdle);
    auto* rebuilt = dynamic_cast<WidgetRenderer*>(EngineRenderer(0).get());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->IsDeviceLost());  // Initialize of the new one cleared the lost state
    EXPECT_TRUE(PumpUntil([&] { return rebuilt->PaintCount() > 3; }, 10000));
    EXPECT_EQ(view_.received.size(), 1u);  // no second request after a good recovery
}

}  // namespace
}  // namespace lkv
