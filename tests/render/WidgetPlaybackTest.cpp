// SPDX-License-Identifier: GPL-3.0-or-later
// A recording played into a real top-level window on a private X server: the
// screenshot of the window matches ffmpeg's decode of the same picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "player/MessageSink.h"
#include "player/Player.h"
#include "render/WidgetRenderer.h"
#include "tests/support/TestMedia.h"
#include "tests/support/XvfbServer.h"

namespace lkv {
namespace {

// Plays a clip into an X11 window, seeks while it is paused, and compares a screenshot with a
// separate decode of the same moment. The window lives on the test's thread, so every wait goes
// through SpinUntil, which keeps handling Qt events until its condition holds or time runs out.
// The X server and the environment variables must be ready before QApplication is constructed,
// because Qt picks its platform and display there. The engine is shut down before the window and
// the application go out of scope.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(WidgetPlayback, ScreenshotOfThePlayingWindowMatchesTheDecodedPicture) {
    const auto file = test::ShortClip();
    ASSERT_FALSE(file.empty());
    const double seconds = 2.0;
    // The window's size, in one step from the decoded frame.
    const std::vector<std::uint8_t> reference = test::ReferenceFrame(file, seconds, 960, 720);
    ASSERT_FALSE(reference.empty());

    test::XvfbServer server;
    ASSERT_TRUE(server.Start({.width = 1280, .height = 1024})) << server.Error();
    // The 1 replaces an inherited value, so the window opens on the private server and not in the
    // user's session.
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        int argc = 1;
        char name[] = "lkv_render_x11_tests";
        char* argv[] = {name, nullptr};
        // The application and window live in this inner block and are destroyed before the server
        // object outside it.
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowTitle("video");
        window.setAttribute(Qt::WA_OpaquePaintEvent);
        window.resize(960, 720);
        window.show();
        // A widget counts as visible before the server has put it on screen; it is painted only
        // once exposed.
        ASSERT_TRUE(SpinUntil(
            [&] { return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed(); }, 5000));

        ASSERT_TRUE(InitEngine(&window, nullptr));
        VideoState* player = OpenPlayer(file.parent_path(), file.filename().string());
        ASSERT_NE(player, nullptr);
        SetVisible(player, true);
        // Paused, the picture stays at the sought position while screenshots are repeated.
        HoldPaused(player);
        const std::int64_t before = GetPlayerStats(player).picturesShown;
        // The seek takes a share of the length: in a clip of 10 seconds, 2.0 becomes 0.2.
        SeekToFraction(player, seconds / GetPlayerStats(player).durationSeconds);
        ASSERT_TRUE(SpinUntil(
            [&] {
                const PlayerStats stats = GetPlayerStats(player);
                // A settled seek alone could still have the earlier picture on display, so the
                // count must have grown as well.
                return stats.seekSettled && stats.picturesShown > before;
            },
            10000));
        auto* renderer = dynamic_cast<WidgetRenderer*>(EngineRenderer(0).get());
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(SpinUntil([&] { return renderer->PaintCount() > 0; }, 3000));
        // The server may show the painted frame a moment later: grab until it
        // matches or the deadline passes.
        std::vector<std::uint8_t> pixels;
        QSize shotSize;
        auto grab = [&] {
            const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
            shotSize = shot.size();
            // The row copies below assume exactly this size, so another one must leave before
            // them.
            if (shotSize != QSize(960, 720)) return false;
            const QImage exact = shot.convertToFormat(QImage::Format_ARGB32);
            pixels.assign(960 * 720 * 4, 0);
            for (int y = 0; y < 720; ++y)
                std::memcpy(&pixels[std::size_t(y) * 960 * 4], exact.constScanLine(y), 960 * 4);
            return test::Psnr(pixels, reference) >= 40.0;
        };
        // The result is not needed: the checks that follow report the size and the score of the
        // last screenshot.
        SpinUntil(grab, 10000);
        ASSERT_EQ(shotSize, QSize(960, 720));
        EXPECT_GE(test::Psnr(pixels, reference), 40.0);

        // A picture from another time does not match: the comparison can fail.
        const std::vector<std::uint8_t> other = test::ReferenceFrame(file, 0.5, 960, 720);
        EXPECT_LT(test::Psnr(pixels, other), 20.0);

        // The engine draws into the window, so it ends while the window still exists.
        ClosePlayer(player);
        ShutdownEngine();
    }
}

}  // namespace
}  // namespace lkv
