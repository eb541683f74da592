// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/QtScreenInfo.h"
#include "platform/screen/ScreenInfo.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

// Primary 1920 x 1080 with a 40-pixel panel at the bottom; a 1280 x 1024 monitor to its right.
const MonitorInfo kPrimary{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)};
// It ends at row 1023 and the primary at row 1079, which leaves 56 rows below it that belong to no
// monitor.
const MonitorInfo kRight{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
// A monitor above the primary one: negative top.
const MonitorInfo kAbove{QRect(0, -1024, 1280, 1024), QRect(0, -1024, 1280, 1024)};

// The list order decides which monitor is primary: size and work area are both taken from entry 0,
// here kPrimary, whose work area is 40 rows shorter than its rectangle.
TEST(ScreenInfo, PrimaryFactsComeFromTheFirstMonitor) {
    const FakeScreenInfo screens({kPrimary, kRight});
    EXPECT_EQ(screens.ScreenSize(), QSize(1920, 1080));
    EXPECT_EQ(screens.PrimaryWorkArea(), QRect(0, 0, 1920, 1040));
    EXPECT_EQ(screens.PrimaryMonitor(), kPrimary);

    // Without monitors the size is 0 x 0, not the invalid -1 x -1 of a default QSize, and a lookup
    // yields a default MonitorInfo.
    const FakeScreenInfo none({});
    EXPECT_EQ(none.ScreenSize(), QSize(0, 0));
    EXPECT_EQ(none.MonitorAt(QPoint(5, 5)), MonitorInfo{});
}

// One lookup and the monitor it must return; the text is printed when the check fails, to tell the
// rows of the table apart.
struct PointCase {
    QPoint point;
    MonitorInfo expected;
    const char* what;
};

// A point inside a monitor gets that monitor; outside all of them the shortest distance decides.
TEST(ScreenInfo, PointFindsItsMonitorOrTheNearest) {
    const FakeScreenInfo screens({kPrimary, kRight, kAbove});
    // The gaps show that distance counts, not a shared row or column. Point (1500, -1) is 221
    // columns past the last column of kAbove but one row above the primary. Point (2500, 1050) is
    // 27 rows below kRight and 581 columns from the primary. Point (1920, 1070) is 47 rows below
    // kRight but one column from the primary.
    const PointCase cases[] = {
        {{0, 0}, kPrimary, "origin"},
        {{1919, 500}, kPrimary, "last column of the primary"},
        {{1920, 500}, kRight, "first column of the right monitor"},
        {{3199, 1023}, kRight, "last pixel of the right monitor"},
        {{1000, -1}, kAbove, "last row of the monitor above"},
        {{1279, -1024}, kAbove, "top right pixel of the monitor above"},
        {{1500, -1}, kPrimary, "beside the monitor above, one row above the primary"},
        {{3200, 500}, kRight, "just past the right edge"},
        {{2500, 1050}, kRight, "below the shorter right monitor, nearer it"},
        {{1920, 1070}, kPrimary, "below the right monitor, one column past the primary"},
        {{-5000, 300}, kPrimary, "far to the left"},
        {{200, -3000}, kAbove, "far above"},
    };
    for (const PointCase& c : cases) EXPECT_EQ(screens.MonitorAt(c.point), c.expected) << c.what;
}

// On a tie the monitor listed first wins, so the result depends on the list order and not on the
// position.
TEST(ScreenInfo, EqualDistanceGoesToThePrimary) {
    const MonitorInfo top{QRect(0, 0, 100, 100), QRect(0, 0, 100, 100)};
    const MonitorInfo bottom{QRect(0, 201, 100, 100), QRect(0, 201, 100, 100)};
    // Row 150 is 51 rows below the top monitor's last row and 51 above the bottom monitor's first.
    EXPECT_EQ(FakeScreenInfo({top, bottom}).MonitorAt(QPoint(50, 150)), top);
    // The same point and monitors in the other order: now the lower one is primary and takes the
    // tie.
    EXPECT_EQ(FakeScreenInfo({bottom, top}).MonitorAt(QPoint(50, 150)), bottom);
    // One row further down the tie is gone: 52 rows from the top monitor's last row, 50 from the
    // bottom one's first.
    EXPECT_EQ(FakeScreenInfo({top, bottom}).MonitorAt(QPoint(50, 151)), bottom);
}

// The largest overlap decides; a window that overlaps no monitor goes to the nearest one.
TEST(ScreenInfo, WindowBelongsToTheMonitorWithMostOfIt) {
    const FakeScreenInfo screens({kPrimary, kRight});
    EXPECT_EQ(screens.MonitorFor(QRect(1800, 100, 1000, 600)), kRight) << "880 of 1000 columns on the right";
    // Columns 1000 to 1999: 920 of them on the primary and 80 on the right monitor.
    EXPECT_EQ(screens.MonitorFor(QRect(1000, 100, 1000, 600)), kPrimary);
    EXPECT_EQ(screens.MonitorFor(QRect(3300, 100, 400, 300)), kRight) << "off every monitor, nearest";
    EXPECT_EQ(screens.MonitorFor(QRect(-800, 2000, 400, 300)), kPrimary);
    // An empty rectangle overlaps nothing, so its corner (2000, 50) is looked up as a point, which
    // lies on the right monitor.
    EXPECT_EQ(screens.MonitorFor(QRect(2000, 50, 0, 0)), kRight) << "empty rectangle counts as its corner";
}

TEST(ScreenInfo, DesktopWideWorkAreaIsCutToEachMonitor) {
    // One work area for the whole desktop, with a strut at the primary's bottom.
    const QRect desktopWide(0, 0, 3200, 1040);
    // The common part loses the primary's last 40 rows, as the desktop area ends at row 1039.
    EXPECT_EQ(WorkAreaOnMonitor(kPrimary.rect, desktopWide), QRect(0, 0, 1920, 1040));
    // This monitor is only 1024 rows high, so the strut below row 1039 takes nothing from it.
    EXPECT_EQ(WorkAreaOnMonitor(kRight.rect, desktopWide), QRect(1920, 0, 1280, 1024));
    // The monitor covers rows -1024 to -1 and shares none with the area. The whole monitor is then
    // returned, not an empty rectangle; a null work area below is handled the same way.
    EXPECT_EQ(WorkAreaOnMonitor(kAbove.rect, desktopWide), kAbove.rect) << "nothing of it on the monitor";
    EXPECT_EQ(WorkAreaOnMonitor(kPrimary.rect, QRect()), kPrimary.rect);
}

}  // namespace
}  // namespace lkv
