// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/QtScreenInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace lkv {
namespace {

// Two offscreen monitors side by side.
constexpr char kScreens[] = R"({"screens": [
  {"name": "left", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "right", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})";

// The tests share one QGuiApplication, since Qt reads its platform plugin and screen layout when
// the application is constructed. It runs on the offscreen plugin with the two monitors of
// kScreens, so no display is needed and the expected coordinates are fixed.
class QtScreenInfoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, so the folder object outlives this function and lasts as long as the tests that
        // use the application.
        static test::TempDir folder;
        const auto config = folder / "screens.json";
        // The stream is a temporary, closed at the end of this statement, so the JSON is on disk
        // before Qt opens it.
        std::ofstream(config) << kScreens;
        // The text after the colon is handed to the offscreen plugin. The variable has to be set
        // before the application is built, as Qt chooses its plugin there.
        const std::string platform = "offscreen:configfile=" + config.string();
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        // QGuiApplication keeps references to argc and argv, so they must live at least as long as
        // app_.
        static int argc = 1;
        static char name[] = "lkv_screen_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Destroyed here rather than with the other statics at program exit, when Qt's own globals may
    // already be gone.
    static void TearDownTestSuite() { app_.reset(); }

    static std::unique_ptr<QGuiApplication> app_;
};

std::unique_ptr<QGuiApplication> QtScreenInfoTest::app_;

TEST_F(QtScreenInfoTest, ReportsQtsScreensPrimaryFirst) {
    // Stops the test if the configured layout did not load, as the checks below index two
    // monitors.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const QtScreenInfo screens;
    const std::vector<MonitorInfo> monitors = screens.Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].rect, QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(screens.ScreenSize(), QGuiApplication::primaryScreen()->size());
    for (const MonitorInfo& monitor : monitors) {
        EXPECT_FALSE(monitor.rect.isEmpty());
        EXPECT_TRUE(monitor.rect.contains(monitor.workArea)) << "work area lies on its monitor";
        // A round trip: the centre of each monitor must lead back to the same entry, work area
        // included.
        EXPECT_EQ(screens.MonitorAt(monitor.rect.center()), monitor);
    }
}

TEST_F(QtScreenInfoTest, LooksUpTheOffscreenLayout) {
    const QtScreenInfo screens;
    EXPECT_EQ(screens.ScreenSize(), QSize(1366, 768));
    // Width 1366 from x = 0 covers columns 0 to 1365, so x = 1366 in the next check is already the
    // right monitor's first column.
    EXPECT_EQ(screens.MonitorAt(QPoint(1365, 700)).rect, QRect(0, 0, 1366, 768));
    EXPECT_EQ(screens.MonitorAt(QPoint(1366, 700)).rect, QRect(1366, 0, 1920, 1080));
    // The left monitor ends at row 767, 233 rows above this point, while the right one begins 1266
    // columns away, so the left is nearer.
    EXPECT_EQ(screens.MonitorAt(QPoint(100, 1000)).rect, QRect(0, 0, 1366, 768)) << "below the smaller one";
    EXPECT_EQ(screens.MonitorAt(QPoint(1400, 1000)).rect, QRect(1366, 0, 1920, 1080));
}

}  // namespace
}  // namespace lkv
