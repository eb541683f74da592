// SPDX-License-Identifier: GPL-3.0-or-later
// The map and the G-sensor panel of the real program, on a private X server:
// the demo card's first recording draws its path on the docked map from a
// loopback tile server, the map follows the playing position, the enlarged
// map opens centred and shows the same, the graph's cursor follows, and a
// click on the path's marker seeks. The browser's own network log shows that
// nothing but the loopback server was asked for anything.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

#include "tests/program/MapChecks.h"
#include "tests/program/PlayerRun.h"
#include "tests/support/Process.h"
#include "tests/support/TileServerProcess.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

using namespace map_checks;

// The main window's first place on a 1920 x 1080 screen, the panels' areas
// inside their windows and the enlarged map's button inside the main window.
const QRect kFrame(460, 86, 1000, 698);
// The demo card's recordings form a trip: its line takes the docked map's
// bottom rows (MapBGDlg::kTripLineHeight).
constexpr int kTripLineHeight = 16;
const QRect kDockedMapHost(6, 26, 278, 138 - kTripLineHeight);
const QRect kDockedTripLine(6, 26 + 138 - kTripLineHeight, 278, kTripLineHeight);
const QRect kLargeMapHost(6, 26, 788, 568);
const QSize kLargeMapSize(800, 600);
const QRect kSensorPlot(10, 28, 270, 108);
const QPoint kLargeMapButton(696, 664);
constexpr char kMapSettingsGroup[] = R"([Software\LKV-20 Player\LKV-20 Player\Map])";

void Save(const QImage& image, const std::string& name) {
    std::filesystem::create_directories(ArtefactFolder());
    EXPECT_TRUE(image.save(QString::fromStdString((ArtefactFolder() / name).string()))) << name;
}

std::string Describe(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// How the program learns where its tiles come from: the environment
// variable for one run, or the user's settings file.
enum class TileSource { Environment, SettingsFile };

void PrintTo(TileSource source, std::ostream* out) {
    *out << (source == TileSource::Environment ? "Environment" : "SettingsFile");
}

class MapScenario : public ::testing::TestWithParam<TileSource> {};

TEST_P(MapScenario, PathPositionEnlargedMapGraphCursorAndMarkerSeek) {
    TileServerProcess tiles;
    ASSERT_TRUE(tiles.Start(LKV_TILE_SERVER_TOOL)) << "the tile server does not start";
    Desktop desktop;
    ASSERT_TRUE(desktop.Start(1920, 1080, false)) << desktop.Error();
    TempDir card, logs;
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card.path().string()}).Succeeded());
    const std::filesystem::path netLog = logs / "netlog.json";

    // The browser logs every request, and sends anything not for this
    // machine to a proxy that is not there.
    std::vector<std::string> environment = {"LKV_MAP_ONLINE=1", GuardedBrowserFlags(netLog)};
    if (GetParam() == TileSource::Environment) {
        environment.push_back("LKV_MAP_TILE_URL=" + tiles.Url());
    } else {
        // The user's own file, as a user who changed the provider leaves it.
        const std::filesystem::path settings = desktop.SettingsFile();
        std::filesystem::create_directories(settings.parent_path());
        std::filesystem::permissions(settings.parent_path(), std::filesystem::perms::owner_all);
        std::ofstream(settings) << kMapSettingsGroup << "\n\"TileUrl\"=\"" << tiles.Url() << "\"\n";
        std::filesystem::permissions(settings,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    PlayerRun run(desktop);
    ASSERT_TRUE(run.Start({card.path().string()}, environment));
    ASSERT_TRUE(run.SetPasswordAndWaitForFrame()) << run.Errors();
    ASSERT_TRUE(WaitUntil([&] { return run.Frame() && run.Frame()->geometry == kFrame; }, kWindowWait));
    const TopLevel frame = *run.Frame();
    // The docked map at the right under the frame, the G-sensor panel at the left.
    const QRect dockedMap = kDockedMapHost.translated(frame.geometry.x() + 710, frame.geometry.bottom() + 1);
    const QRect plot = kSensorPlot.translated(frame.geometry.x(), frame.geometry.bottom() + 1);
    XSession& x = desktop.x();
    const auto cursorPercent = [&]() -> std::optional<int> {
        const std::optional<int> column = CursorColumn(x.Grab(plot));
        if (!column) return std::nullopt;
        return *column * 100 / plot.width();
    };

    // Playing, the docked map draws the path around the position's disc.
    QImage first;
    ASSERT_TRUE(WaitUntil([&] { return ShowsPathAndPosition(first = x.Grab(dockedMap)); }, kWindowWait))
        << "the docked map shows no path and position; stderr:\n"
        << run.Errors();
    const std::optional<int> firstCursor = cursorPercent();
    Save(first, "map-docked-1.png");
    // Under it the trip's figures: light text on the line's dark ground.
    const QRect tripLine = kDockedTripLine.translated(dockedMap.topLeft() - kDockedMapHost.topLeft());
    const auto lineShown = [](const QImage& line) {
        int ground = 0, text = 0;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const QRgb c = line.pixel(x, y);
                if (Near(c, qRgb(0x12, 0x15, 0x1a), 8)) ++ground;
                if (qGray(c) > 150) ++text;
            }
        return ground > line.width() * line.height() / 2 && text > 40;
    };
    EXPECT_TRUE(WaitUntil([&] { return lineShown(x.Grab(tripLine)); }, kWindowWait)) << "no trip line under the map";
    Save(x.Grab(dockedMap.united(tripLine).adjusted(-6, -26, 6, 6)), "map-docked-with-trip.png");

    // The map follows the position: it keeps the disc on its centre while
    // the pin, fixed at the first fix, moves across it.
    const QPointF firstPin = Find(first, IsPin).centre;
    QImage second;
    ASSERT_TRUE(WaitUntil(
        [&] {
            second = x.Grab(dockedMap);
            return ShowsPathAndPosition(second) && Distance(Find(second, IsPin).centre, firstPin) >= 4;
        },
        kWindowWait))
        << "the position does not move on the map";
    const std::optional<int> secondCursor = cursorPercent();
    Save(second, "map-docked-2.png");
    // The graph's cursor moved on with the position.
    ASSERT_TRUE(firstCursor && secondCursor) << "no cursor on the graph";
    EXPECT_GT(*secondCursor, *firstCursor);

    // Paused, both maps stay where they are for the rest.
    ASSERT_TRUE(desktop.Focus(frame.window));
    desktop.Xdotool({"key", "space"});
    QImage docked;
    ASSERT_TRUE(
        WaitUntilSteady([&] { return docked = x.Grab(dockedMap); }, std::chrono::milliseconds(1500), kWindowWait))
        << "the docked map keeps moving after Space";
    ASSERT_TRUE(ShowsPathAndPosition(docked));
    Save(docked, "map-docked-paused.png");
    const std::optional<int> pausedCursor = cursorPercent();
    ASSERT_TRUE(pausedCursor);
    EXPECT_GE(*pausedCursor, *secondCursor);

    // The enlarged map's button opens it centred on the main window.
    ASSERT_TRUE(desktop.Click(frame.geometry.x() + kLargeMapButton.x(), frame.geometry.y() + kLargeMapButton.y()));
    const std::optional<TopLevel> large = run.WaitForWindow(kLargeMapSize);
    ASSERT_TRUE(large) << "the enlarged map does not open; stderr:\n" << run.Errors();
    const QRect centred(QRect(QPoint(0, 0), kLargeMapSize).translated(frame.geometry.center() - QPoint(399, 299)));
    EXPECT_LE((large->geometry.center() - frame.geometry.center()).manhattanLength(), 2)
        << "at " << Describe(large->geometry) << ", centred would be " << Describe(centred);
    const QRect largeMap = kLargeMapHost.translated(large->geometry.topLeft());
    QImage enlarged;
    ASSERT_TRUE(WaitUntil([&] { return ShowsPathAndPosition(enlarged = x.Grab(largeMap)); }, kWindowWait))
        << "the enlarged map shows no path and position";
    // A map just shown takes its size and centres again: the pin is looked
    // for (and clicked) once the map has stopped moving.
    ASSERT_TRUE(
        WaitUntilSteady([&] { return enlarged = x.Grab(largeMap); }, std::chrono::milliseconds(1500), kWindowWait))
        << "the enlarged map keeps moving";
    ASSERT_TRUE(ShowsPathAndPosition(enlarged));
    Save(enlarged, "map-large.png");

    // The same path: both maps centre the same position at the same scale,
    // so the docked map's red pixels, taken from its centre, are red on the
    // enlarged one too.
    const QPoint shift =
        QPoint(largeMap.width() / 2, largeMap.height() / 2) - QPoint(dockedMap.width() / 2, dockedMap.height() / 2);
    int red = 0, matched = 0;
    for (int py = 0; py < docked.height(); ++py)
        for (int px = 0; px < docked.width(); ++px)
            if (IsPath(docked.pixel(px, py))) {
                ++red;
                const QPoint at = QPoint(px, py) + shift;
                for (const QPoint near :
                     {at, at + QPoint(1, 0), at - QPoint(1, 0), at + QPoint(0, 1), at - QPoint(0, 1)})
                    if (IsPath(enlarged.pixel(near))) {
                        ++matched;
                        break;
                    }
            }
    EXPECT_GT(red, 15);
    EXPECT_GE(matched * 10, red * 8) << matched << " of the docked map's " << red << " path pixels";

    // A click on the pin seeks to its fix, the recording's first usable one:
    // index 0, the card's first fixes being its first position repeated while
    // the receiver warmed up. The graph's cursor goes to the start and the
    // map centres on the pin's tip.
    const Spot pin = Find(enlarged, IsPin);
    ASSERT_GT(pin.count, 60);
    const QPointF largeCentre(largeMap.width() / 2.0, largeMap.height() / 2.0);
    ASSERT_GT(std::abs(pin.centre.x() - largeCentre.x()), 2.5) << "paused too early to see the seek";
    ASSERT_TRUE(desktop.Click(largeMap.x() + int(pin.centre.x()), largeMap.y() + int(pin.centre.y())));
    // Away from the pin, so that its tool tip does not cover it.
    ASSERT_TRUE(desktop.Xdotool({"mousemove", "0", "0"}));
    EXPECT_TRUE(WaitUntil([&] { return cursorPercent() == 0; }, kWindowWait))
        << "the cursor is at " << cursorPercent().value_or(-1) << " %; stderr:\n"
        << run.Errors();
    QImage sought;
    EXPECT_TRUE(WaitUntil(
        [&] {
            sought = x.Grab(largeMap);
            return ShowsPathAndPosition(sought) && std::abs(Find(sought, IsPin).centre.x() - largeCentre.x()) < 1.5;
        },
        kWindowWait))
        << "the map does not centre on the pin's fix";
    Save(sought, "map-large-after-seek.png");
    // Paused, the position stays where the seek put it.
    EXPECT_TRUE(StaysTrueFor([&] { return cursorPercent() == 0; }, std::chrono::milliseconds(2000)))
        << "the cursor went back to " << cursorPercent().value_or(-1) << " %";
    Save(x.Grab(plot.adjusted(-10, -28, 10, 34)), "map-sensor-after-seek.png");
    Save(x.Grab(frame.geometry.united(large->geometry).united(dockedMap).united(plot)), "map-whole.png");

    // The close button ends the program, its browser processes with it.
    ASSERT_TRUE(desktop.Click(frame.geometry.right() - 19, frame.geometry.top() + 16));
    const std::optional<ProcessResult> end = run.WaitForExit();
    ASSERT_TRUE(end) << "still running after the close button";
    EXPECT_EQ(end->exitCode, 0) << run.Errors();
    EXPECT_TRUE(WaitUntil([&] { return desktop.NoProcessLeft(); }, kExitWait));

    // The tiles came from the loopback server, asked for by the program.
    const std::vector<TileServerProcess::Request>& requests = tiles.Requests();
    EXPECT_FALSE(requests.empty());
    static const std::regex tilePath(R"(^/15/\d+/\d+\.png$)");
    for (const TileServerProcess::Request& request : requests) {
        EXPECT_TRUE(std::regex_match(request.path, tilePath)) << request.path;
        EXPECT_TRUE(request.userAgent.starts_with("LKV-20 Player/")) << request.userAgent;
    }
    // The browser asked for those tiles and nothing else, nor looked up any name.
    ASSERT_TRUE(std::filesystem::exists(netLog)) << "the browser wrote no network log";
    const NetLogSummary log = ReadNetLog(netLog);
    EXPECT_GT(log.loopbackTiles, 0) << "the network log shows no tile request";
    std::string list;
    for (const std::string& f : log.foreign) list += f + "\n";
    EXPECT_TRUE(log.foreign.empty()) << list;
}

INSTANTIATE_TEST_SUITE_P(Program, MapScenario, ::testing::Values(TileSource::Environment, TileSource::SettingsFile),
                         [](const auto& info) {
                             return std::string(info.param == TileSource::Environment ? "Environment" : "SettingsFile");
                         });

}  // namespace
}  // namespace lkv::test
