// SPDX-License-Identifier: GPL-3.0-or-later
// The map page in the real browser engine (offscreen), fed from a loopback
// tile server. A request blocker fails every request that is neither
// loopback nor res:, and each test checks that nothing was blocked that it
// did not block on purpose: no request leaves the machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cmath>
#include <optional>

#include "map/MapBrowserProfile.h"
#include "map/MapDlg.h"
#include "map/MapScript.h"
#include "map/ResScheme.h"
#include "media/ByteSource.h"
#include "media/Coordinate.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "tests/support/CameraFile.h"
#include "tests/support/MessageProbe.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TileServer.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;

// The resource module the page and its pictures come from, for the whole run.
class ResourceModuleEnvironment final : public ::testing::Environment {
  public:
    // The pointer is registered only after the assertion has passed, since a failed ASSERT returns
    // from SetUp. A module that did not open is therefore never handed out.
    void SetUp() override {
        std::string error;
        module_ = ResourceModule::Open(LKV_RESOURCE_MODULE, &error);
        ASSERT_TRUE(module_.has_value()) << "cannot open the resource module: " << error;
        SetProcessResourceModule(&*module_);
    }
    // Takes the pointer back while the module still exists; it is destroyed later, together with
    // this environment.
    void TearDown() override { SetProcessResourceModule(nullptr); }

  private:
    // The process-wide pointer points into this optional, so it must not be reset or assigned
    // again between SetUp and TearDown.
    std::optional<ResourceModule> module_;
};

// gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kModuleEnvironment =
    ::testing::AddGlobalTestEnvironment(new ResourceModuleEnvironment);

// Runs the event loop until done() holds or the deadline passes.
template <typename Done>
bool Pump(Done&& done, std::chrono::milliseconds timeout = 30s) {
    // The steady clock keeps the deadline right when the system time is changed. The condition is
    // tested before the clock, so one that already holds succeeds without running any event.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The 10 ms only limit how long one round may take; with no events pending the call
        // returns at once and the loop polls the condition again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for span and answers whether holds() stayed true.
template <typename Holds>
bool PumpHolding(Holds&& holds, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        if (!holds()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // One last look after the span, so that a change made by the final round of events is not
    // missed.
    return holds();
}

// Makes the page's asynchronous script answer look like a plain return value by running the event
// loop until the callback has stored it. Other events are delivered meanwhile, so the host's state
// can change during a call. A script that yields null still counts as answered. After 20 s the
// test is marked failed and an invalid QVariant comes back, which reads as 0, false or empty.
QVariant Js(MapDlg& host, const QString& script) {
    std::optional<QVariant> answer;
    host.view()->page()->runJavaScript(script, [&answer](const QVariant& v) { answer = v; });
    if (!Pump([&] { return answer.has_value(); }, 20s)) ADD_FAILURE() << "no answer to " << script.toStdString();
    return answer.value_or(QVariant());
}

// Sees the requests of the fixture's profile. Loopback http and https, res: and data: pass; the
// rest is refused and written down, and the fixture's TearDown fails on what was written down.
class LoopbackOnly final : public QWebEngineUrlRequestInterceptor {
  public:
    QStringList blocked;
    QStringList alsoBlock;  // res: names a test takes away on purpose

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        const bool loopback =
            (scheme == u"http" || scheme == u"https") && (url.host() == u"127.0.0.1" || url.host() == u"localhost");
        const bool ours = scheme == u"res" || scheme == u"data";
        // The whole address is compared as text, letter case included, so a test must spell the
        // name exactly as the request carries it.
        const bool takenAway = alsoBlock.contains(url.toString());
        if ((loopback || ours) && !takenAway) return;
        // An address a test took away itself is refused without being recorded, otherwise TearDown
        // would report it as a leak.
        if (!takenAway) blocked << url.toString();
        info.block(true);
    }
};

// The number of points the page's path is expected to have, as opposed to the number of fixes in
// the recording.
int UsableCount(const std::vector<GpsTrackPoint>& fixes) {
    return static_cast<int>(std::count_if(fixes.begin(), fixes.end(), IsUsableFix));
}
// Answers the index within all fixes, unusable ones counted too, or -1 when none is usable.
int FirstUsable(const std::vector<GpsTrackPoint>& fixes) {
    const auto it = std::find_if(fixes.begin(), fixes.end(), IsUsableFix);
    return it == fixes.end() ? -1 : static_cast<int>(it - fixes.begin());
}

// Writes a camera file in memory and reads it back with the real reader, so the tests work on
// points as the player gets them. The first sentence has no fix, which keeps indexes into the
// fixes apart from indexes into the received positions. The longitudes all lie between 0 and -1
// degree, where the whole-degree part is 0 and cannot carry the minus sign.
std::vector<GpsTrackPoint> CameraFixes() {
    test::SideData side;
    side.gpsSentences = {
        test::RmcSentence('V', 0, 0, 0, "GP", 0),  // no fix yet
        test::RmcSentence('A', 51.4779, -0.12, 10, "GP", 1),
        test::RmcSentence('A', 51.4790, -0.1180, 10, "GP", 2),
        test::RmcSentence('A', 51.4800, -0.1160, 10, "GP", 3),
        test::RmcSentence('A', 51.4812, -0.1150, 10, "GP", 4),
    };
    const test::Bytes file = test::MakeCameraFile(side);
    RecordingMetadata metadata;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(ReadRecordingMetadata(metadata, MemorySource(file)));
    // The array may be longer than the count, so it is cut to the seconds that exist. The max
    // keeps a negative count from turning into a huge size in the cast.
    metadata.gpsPoints.resize(static_cast<std::size_t>(std::max(0, metadata.gpsCount)));
    return metadata.gpsPoints;
}

// Gives each test its own profile, tile server and message probe. The order of the members
// matters: they are destroyed from the last to the first, so the hosts go before the profile they
// share, and the profile goes before the blocker it points to.
class MapHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set again for each test, since one of them switches the map offline. It has to come
        // before AddHost, which reads the tile settings for each new host.
        qputenv("LKV_MAP_ONLINE", "1");
        qputenv("LKV_MAP_TILE_URL", server.tileUrl().toUtf8());
        // An off-the-record profile keeps its data in memory, so a tile cached by an earlier test
        // cannot stand in for a request to this test's server.
        profile = std::make_shared<MapBrowserProfile>(MapBrowserProfile::Storage::OffTheRecord);
        profile->profile()->setUrlRequestInterceptor(&blocker);
        SetMainViewHandle(&probe);
    }
    void TearDown() override {
        // The hosts go first, while the main view handle and the profile are still there. Only
        // then is the blocked list read, when no page is left to add to it.
        hosts.clear();
        SetMainViewHandle(nullptr);
        EXPECT_TRUE(blocker.blocked.isEmpty()) << blocker.blocked.join(' ').toStdString();
    }

    MapDlg& AddHost(QSize size = QSize(400, 300)) { return AddHost(ReadMapTileSettings(nullptr), size); }
    MapDlg& AddHost(const MapTileSettings& tiles, QSize size = QSize(400, 300)) {
        // The hosts are held by pointer, so the returned reference stays valid when a second host
        // makes the vector grow.
        hosts.push_back(std::make_unique<MapDlg>(profile, tiles));
        MapDlg& host = *hosts.back();
        host.resize(size);
        host.show();
        // The probe receives the messages of a marker click, and the slider is the sender named in
        // their lParam.
        host.SetClickTarget(&probe, &slider);
        return host;
    }
    static bool Ready(MapDlg& host) {
        // An answer of 1 asks for more than a loaded page: offline, or without its map library, a
        // page that has loaded still answers -1.
        return Pump([&] { return host.CheckPageReady() == 1; });
    }
    std::vector<test::ReceivedMessage> Received(msg::MessageId number) const {
        // Copies the matching messages in the order they came, so a caller can go through them
        // while the probe receives more.
        std::vector<test::ReceivedMessage> out;
        for (const auto& r : probe.received)
            if (r.message.number == number) out.push_back(r);
        return out;
    }
    static bool CentredOn(MapDlg& host, double lat, double lng) {
        const QVariantList centre = Js(host, "var c = ymap.getCenter(); [c.lat, c.lng]").toList();
        // A failed script gives an empty list, so the size is checked before the elements are
        // used. The tolerance of a millionth of a degree is the precision of the fixes themselves.
        return centre.size() == 2 && std::abs(centre[0].toDouble() - lat) < 1e-6 &&
               std::abs(centre[1].toDouble() - lng) < 1e-6;
    }
    static std::string CentreText(MapDlg& host) {
        return Js(host, "var c = ymap.getCenter(); c.lat + ', ' + c.lng").toString().toStdString();
    }
    bool NoticeShown(MapDlg& host) {
        // Whatever is not "none" counts as shown, also the empty answer of a script that failed. A
        // wait for the cover to lift can therefore not succeed by accident.
        return Js(host, "getComputedStyle(document.getElementById('notice')).display").toString() != "none";
    }

    LoopbackOnly blocker;
    test::TileServer server;
    test::MessageProbe probe;
    QObject slider;
    std::shared_ptr<MapBrowserProfile> profile;
    std::vector<std::unique_ptr<MapDlg>> hosts;
};

TEST_F(MapHostTest, PageBecomesReadyCoveredByTheIntroPicture) {
    MapDlg& host = AddHost();
    EXPECT_FALSE(host.pageReady());  // the placeholder shows until the page has loaded
    ASSERT_TRUE(Ready(host));
    EXPECT_TRUE(host.pageReady());
    // The address must still be the page's own: a page that failed to load or moved elsewhere
    // would show here.
    EXPECT_EQ(host.view()->url().toString(), kMapPageUrl);
    EXPECT_EQ(Js(host, "document.getElementById('InitVal').value").toString(), "true");
    EXPECT_TRUE(NoticeShown(host));
    // PNG 240 came from the resource module through the res scheme.
    EXPECT_TRUE(Pump([&] { return Js(host, "document.getElementById('intro_image').naturalWidth").toInt() > 0; }));
    // The map fills the view exactly; no scroll bar.
    const QVariantList box = Js(host,
                                "var r = document.getElementById('map').getBoundingClientRect();"
                                "[r.width, r.height, document.documentElement.scrollWidth,"
                                " document.documentElement.scrollHeight]")
                                 .toList();
    // Without this check a failed script would make the element accesses below run past the end of
    // an empty list.
    ASSERT_EQ(box.size(), 4);
    EXPECT_EQ(box[0].toInt(), 400);
    EXPECT_EQ(box[1].toInt(), 300);
    EXPECT_EQ(box[2].toInt(), 400);
    EXPECT_EQ(box[3].toInt(), 300);
    // Covered: no tile was asked for.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MapHostTest, PathMarkerAndPositionFromACameraFile) {
    const std::vector<GpsTrackPoint> fixes = CameraFixes();
    ASSERT_EQ(fixes.size(), 5u);
    const DrivePathTexts texts = BuildDrivePath(fixes);
    // The marker belongs to the first usable fix and not simply to index 0, which here holds the
    // sentence without a fix.
    ASSERT_EQ(texts.markerIndex, FirstUsable(fixes));
    MapDlg& host = AddHost();
    ASSERT_TRUE(Ready(host));
    // 1 says that the page took the path; a host whose map is offline answers 0. The script itself
    // runs in another process, so its effect on the page has to be awaited.
    EXPECT_EQ(host.SendDrivePath(texts.path, texts.markers), 1);
    EXPECT_TRUE(host.delivered());
    ASSERT_TRUE(Pump(
        [&] { return Js(host, "_drivePath ? _drivePath.getLatLngs().length : -1").toInt() == UsableCount(fixes); }));
    EXPECT_EQ(Js(host, "_markersArray.length").toInt(), 1);
    const std::string title = LatitudeText(fixes[texts.markerIndex]) + "/" + LongitudeText(fixes[texts.markerIndex]);
    EXPECT_EQ(title, "51.477900/-0.120000");
    EXPECT_EQ(Js(host, "_markersArray[0].__label__").toString().toStdString(), title);
    EXPECT_EQ(Js(host, "_markersArray[0].getTooltip().getContent()").toString().toStdString(), title);
    // At -0.12 the whole degrees are 0 and hold no sign, so west survives only if the hemisphere
    // letter is used. Losing it would put the marker at +0.12.
    EXPECT_LT(Js(host, "_markersArray[0].getLatLng().lng").toDouble(), 0);

    // The position: centred, one marker, the cover lifted; west stays west.
    EXPECT_TRUE(host.ShowPosition(fixes[3]));
    host.ExecuteScript(kShowNoticeFalse);
    ASSERT_TRUE(Pump([&] { return !NoticeShown(host); }));
    // The map may still be settling (a resize pans it): wait for the centre.
    EXPECT_TRUE(Pump([&] { return CentredOn(host, 51.48, -0.116); })) << CentreText(host);
    EXPECT_TRUE(host.ShowPosition(fixes[4]));
    // Adding 0.115 compares the centre with a longitude of -0.115, that of the last fix.
    ASSERT_TRUE(Pump([&] { return std::abs(Js(host, "ymap.getCenter().lng").toDouble() + 0.115) < 1e-6; }));
    // Counts the layers on the map itself: after two positions just one may be the current marker.
    EXPECT_EQ(Js(host, "var n = 0; ymap.eachLayer(function (l) { if (l === _currentPosMarker) n++; }); n").toInt(), 1);

    // An unusable fix covers the map and draws nothing.
    EXPECT_FALSE(host.ShowPosition(GpsTrackPoint{}));
    ASSERT_TRUE(Pump([&] { return NoticeShown(host); }));

    // Tiles were asked for with our user agent.
    ASSERT_TRUE(Pump([&] { return !server.requests().empty(); }));
    for (const auto& request : server.requests()) EXPECT_EQ(request.userAgent, MapBrowserProfile::UserAgent());

    // A second path takes the previous position marker away.
    EXPECT_EQ(host.SendDrivePath(texts.path, "[]"), 1);
    ASSERT_TRUE(Pump([&] { return Js(host, "_markersArray.length").toInt() == 0; }));
    EXPECT_TRUE(Js(host, "_currentPosMarker === null").toBool());
}

// The page's process dies in the middle of a recording: the host loads the
// page again by itself and puts back the path, its marker, the position and
// the lifted cover, without the player sending anything again. When the
// player has moved on to another recording meanwhile, nothing comes back.
TEST_F(MapHostTest, AfterItsProcessDiesThePageComesBackWithWhatItShowed) {
    const std::vector<GpsTrackPoint> fixes = CameraFixes();
    const DrivePathTexts texts = BuildDrivePath(fixes);
    for (const bool nextRecording : {false, true}) {
        SCOPED_TRACE(nextRecording ? "another recording meanwhile" : "the same recording");
        // The host of the first round is removed, so the second starts with a fresh page and
        // nothing remembered.
        hosts.clear();
        MapDlg& host = AddHost();
        ASSERT_TRUE(Ready(host));
        ASSERT_EQ(host.SendDrivePath(texts.path, texts.markers), 1);
        ASSERT_TRUE(host.ShowPosition(fixes[3]));
        host.ExecuteScript(kShowNoticeFalse);
        // The full picture has to be on the page before the process is killed, otherwise there
        // would be nothing definite to restore.
        ASSERT_TRUE(Pump([&] { return !NoticeShown(host) && CentredOn(host, 51.48, -0.116); }))
            << "notice " << NoticeShown(host) << ", centre " << CentreText(host);

        bool ended = false;
        // Connected before the kill, so the signal cannot be missed.
        QObject::connect(host.view()->page(), &QWebEnginePage::renderProcessTerminated, [&ended] { ended = true; });
        const qint64 pid = host.view()->page()->renderProcessPid();
        // Must hold before the kill: a pid of 0 would send SIGKILL to the test's own process
        // group, and a negative one to other processes.
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        ASSERT_TRUE(Pump([&] { return ended; }));
        // What the dead page held no longer counts as delivered, although the host still remembers
        // it for the next page.
        EXPECT_FALSE(host.delivered());
        // Plays the part of the player moving on: the host drops what it remembered before the new
        // page is ready.
        if (nextRecording) host.ForgetDelivery();

        // A loaded page is not enough here; the script's own flag says that the map has been set
        // up too.
        ASSERT_TRUE(Pump([&] { return host.pageReady() && Js(host, "_init").toBool(); })) << "the page stays dead";
        if (nextRecording) {
            // That nothing comes back can only be shown over time, so the page is watched for a
            // second after it is ready.
            EXPECT_TRUE(PumpHolding(
                [&] { return Js(host, "_drivePath === null && _currentPosMarker === null").toBool(); }, 1s));
            EXPECT_FALSE(host.delivered());
            EXPECT_TRUE(NoticeShown(host));
            continue;
        }
        EXPECT_TRUE(Pump([&] { return host.delivered(); }));
        EXPECT_TRUE(Pump([&] {
            return Js(host, "_drivePath ? _drivePath.getLatLngs().length : -1").toInt() == UsableCount(fixes);
        }));
        EXPECT_EQ(Js(host, "_markersArray.length").toInt(), 1);
        EXPECT_TRUE(Js(host, "_currentPosMarker !== null").toBool());
        EXPECT_TRUE(Pump([&] { return CentredOn(host, 51.48, -0.116); })) << CentreText(host);
        EXPECT_TRUE(Pump([&] { return !NoticeShown(host); }));
    }
}

// Where no tile can be fetched (here a loopback port nobody listens on) the
// map says so in the player's words instead of staying grey; where tiles
// arrive it says nothing.
TEST_F(MapHostTest, SaysItIsOfflineWhenNoTileCouldBeFetched) {
    QTcpServer closed;
    // Listening without naming a port makes the system choose a free one. Closed again, that port
    // refuses connections, so tile requests fail quickly and still stay on this machine.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString deadUrl = QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(closed.serverPort());
    closed.close();
    const std::vector<GpsTrackPoint> fixes = CameraFixes();
    // Cyrillic letters in the text show that it reaches the page unharmed through the script's
    // encoding.
    const QString words = QStringLiteral("Нет карты: test words");
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "tiles arrive" : "no tile arrives");
        MapTileSettings tiles = ReadMapTileSettings(nullptr);
        tiles.offlineNotice = words;
        // Only the tile address differs between the two rounds, so a different outcome can come
        // from nothing else.
        if (!reachable) tiles.tileUrl = deadUrl;
        hosts.clear();
        MapDlg& host = AddHost(tiles);
        ASSERT_TRUE(Ready(host));
        ASSERT_EQ(host.SendDrivePath(BuildDrivePath(fixes).path, "[]"), 1);
        ASSERT_TRUE(host.ShowPosition(fixes[2]));
        host.ExecuteScript(kShowNoticeFalse);
        const auto offlineShown = [&] {
            return Js(host, "getComputedStyle(document.getElementById('offline')).display").toString() != "none";
        };
        // The round of tiles is over, loaded or failed.
        ASSERT_TRUE(Pump(
            [&] { return Js(host, "_tileRound.loaded + _tileRound.failed > 0 && !_tiles.isLoading()").toBool(); }));
        if (reachable) {
            // The notice must stay away for a while, not just at one moment. The requests checked
            // next prove that tiles were really fetched and the silence is not that of an idle
            // map.
            EXPECT_TRUE(PumpHolding([&] { return !offlineShown(); }, 500ms));
            EXPECT_FALSE(server.requests().empty());
            continue;
        }
        EXPECT_TRUE(Pump(offlineShown));
        EXPECT_EQ(Js(host, "document.getElementById('offline').textContent").toString(), words);
        EXPECT_EQ(Js(host, "_tileRound.loaded").toInt(), 0);
        // Saved beside the build for a person to look at: the words lie at the
        // top, clear of the position on the centre.
        QImage shot;
        // The result of this wait is ignored on purpose: it gives the compositor time to paint the
        // dark box over the light map, but the picture is only for viewing and cannot fail the
        // test.
        Pump([&] {
            shot = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QColor box = shot.pixelColor(shot.width() / 2 - 30, 16);
            const QColor map = shot.pixelColor(10, shot.height() / 2);
            return std::abs(box.red() - 18) < 20 && box.blue() < 60 && map.red() > 180;
        });
        shot.save(qEnvironmentVariable("LKV_MAP_SCREENSHOT_DIR", QDir::tempPath()) + "/map-offline.png");
    }
}

TEST_F(MapHostTest, MarkerClickSeeksOncePerClick) {
    const std::vector<GpsTrackPoint> fixes = CameraFixes();
    const DrivePathTexts texts = BuildDrivePath(fixes);
    MapDlg& host = AddHost();
    ASSERT_TRUE(Ready(host));
    // The host needs the number of fixes and the slider's range to turn a marker's index into a
    // slider position.
    host.SetFixCount(static_cast<int>(fixes.size()));
    host.SetSliderMaximum(150);  // 5 fixes over 150 frames: fix n is frame 30 n
    ASSERT_EQ(host.SendDrivePath(texts.path, texts.markers), 1);
    ASSERT_TRUE(host.ShowPosition(fixes[1]));
    // Leaflet creates the icon element only when the marker is put on the map, and the next script
    // measures that element.
    ASSERT_TRUE(Pump([&] { return Js(host, "_markersArray.length === 1 && !!_markersArray[0]._icon").toBool(); }));
    const QVariantList at = Js(host,
                               "var r = _markersArray[0]._icon.getBoundingClientRect();"
                               "[Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]")
                                .toList();
    ASSERT_EQ(at.size(), 2);
    // The view passes its input to an inner widget, its focus proxy. Mouse and key events have to
    // be sent there to reach the page.
    QWidget* input = host.view()->focusProxy();
    ASSERT_NE(input, nullptr);
    const QPoint point(at[0].toInt(), at[1].toInt());

    const auto scrolls = [&] { return Received(msg::WM_HSCROLL).size(); };
    QTest::mouseClick(input, Qt::LeftButton, {}, point);
    // The first click is waited for before the second is sent, so a count of 2 means one message
    // for each click and not two for one.
    ASSERT_TRUE(Pump([&] { return scrolls() == 1; }));
    QTest::mouseClick(input, Qt::LeftButton, {}, point);
    ASSERT_TRUE(Pump([&] { return scrolls() == 2; }));
    for (const auto& r : Received(msg::WM_HSCROLL)) {
        EXPECT_EQ(ScrollCode(r.message.wParam), msg::SB_ENDSCROLL);
        // The position is worked out from the marker's index among all five fixes. By the rule of
        // 30 frames a fix, index 1 would give 30.
        EXPECT_EQ(ScrollPosition(r.message.wParam), SliderPositionOfFix(texts.markerIndex, 5, 150));
        EXPECT_EQ(r.message.lParam, HandleParam(&slider));
    }
    EXPECT_EQ(Js(host, "document.getElementById('UpdatePosition_IDX').value").toString(),
              QString::number(texts.markerIndex));
    // The click is reported through a javascript: address, which must not take the page away from
    // its own address.
    EXPECT_EQ(host.view()->url().toString(), kMapPageUrl);

    // Which reported addresses count. Each case is followed by one that
    // counts, so a case that wrongly counted shows as two.
    struct Case {
        const char* script;
        bool counts;
    } cases[] = {
        {"lkvBeforeNavigate('JAVASCRIPT:VOID(0)')", true},
        {"lkvBeforeNavigate('javascript:void(0);')", false},
        {"lkvBeforeNavigate('javascript:void(1)')", false},
        {"console.log('lkv-navigate javascript:void(0)')", false},  // the page itself, not the hook
    };
    for (const Case& c : cases) {
        // Each case is measured against the count before it, so the cases do not depend on one
        // another.
        const std::size_t before = scrolls();
        Js(host, c.script);
        // This call always counts. Waiting for it gives a case that should do nothing a definite
        // end, without a fixed delay.
        Js(host, "lkvBeforeNavigate('javascript:void(0)')");
        ASSERT_TRUE(Pump([&] { return scrolls() >= before + 1; })) << c.script;
        // The sentinel's answer came after the case's: both are in by now.
        Js(host, "0");
        QCoreApplication::processEvents();
        // For a case that counts, its own message and the one of the closing call make 2; for the
        // others only the closing call's 1 is allowed.
        EXPECT_EQ(scrolls(), before + (c.counts ? 2 : 1)) << c.script;
    }

    // No recording with fixes: a click is ignored.
    host.SetFixCount(0);
    const std::size_t before = scrolls();
    // A listener of the test's own proves that the click reached the marker, as an ignored click
    // leaves no message to wait for.
    Js(host, "window.clicks = 0; _markersArray[0].on('click', function () { clicks++; });");
    QTest::mouseClick(input, Qt::LeftButton, {}, point);
    ASSERT_TRUE(Pump([&] { return Js(host, "clicks").toInt() == 1; }));
    QCoreApplication::processEvents();
    // With the fixes back, one valid report is sent. The total must be one more than before; two
    // would mean that the earlier click had counted after all.
    host.SetFixCount(5);
    Js(host, "lkvBeforeNavigate('javascript:void(0)')");
    ASSERT_TRUE(Pump([&] { return scrolls() >= before + 1; }));
    Js(host, "0");
    QCoreApplication::processEvents();
    EXPECT_EQ(scrolls(), before + 1);
}

TEST_F(MapHostTest, OfflineKeepsTheCoverWithoutReloadsThenBothHostsGetThePath) {
    qputenv("LKV_MAP_ONLINE", "0");
    const std::vector<GpsTrackPoint> fixes = CameraFixes();
    MapDlg& docked = AddHost();
    MapDlg& large = AddHost(QSize(788, 568));
    // Both pages load although the map is offline. Waiting for that first keeps their initial
    // loads out of the counter connected below.
    ASSERT_TRUE(Pump([&] { return docked.pageReady() && large.pageReady(); }));
    int loads = 0;
    for (MapDlg* host : {&docked, &large})
        QObject::connect(host->view()->page(), &QWebEnginePage::loadStarted, [&loads] { ++loads; });
    // The page is loaded, as the wait above showed, so -1 is due to the map being offline.
    EXPECT_EQ(docked.CheckPageReady(), -1);

    // What the playback tick does for each host: check the page, hand over
    // the path once it is ready, then show the fix.
    const DrivePathTexts texts = BuildDrivePath(fixes);
    const auto tick = [&](int index) {
        for (MapDlg* host : {&docked, &large}) {
            if (host->CheckPageReady() != 1) continue;
            if (!host->delivered()) host->SendDrivePath(texts.path, texts.markers);
            host->ShowPosition(fixes[std::size_t(index)]);
        }
    };
    for (int t = 0; t < 20; ++t) {
        // The index runs through 1, 2, 3, 4 and starts again, passing over fix 0, which was no
        // fix.
        tick(1 + t % 4);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(docked.ShowPosition(fixes[1]));
    EXPECT_EQ(docked.SendDrivePath(texts.path, texts.markers), 0);
    // Twenty failed checks must not have started a reload, nor may a delayed one follow within
    // half a second.
    EXPECT_TRUE(PumpHolding([&] { return loads == 0; }, 500ms));
    EXPECT_TRUE(NoticeShown(docked));
    EXPECT_TRUE(NoticeShown(large));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(docked.delivered());
    EXPECT_FALSE(large.delivered());

    // The hosts exist already, so this works only because the setting is looked at again on later
    // checks and not just when a host is built.
    qputenv("LKV_MAP_ONLINE", "1");
    int index = 1;
    ASSERT_TRUE(Pump([&] {
        // The tick runs inside the wait, as in the player: the host itself finds out that the map
        // is available, and the path goes over on the first check that answers 1.
        tick(index);
        index = index % 4 + 1;
        return docked.delivered() && large.delivered();
    }));
    for (MapDlg* host : {&docked, &large}) {
        EXPECT_TRUE(Pump([&] {
            return Js(*host, "_drivePath ? _drivePath.getLatLngs().length : 0").toInt() == UsableCount(fixes);
        }));
        EXPECT_TRUE(Pump([&] { return !NoticeShown(*host); }));
    }
    // Going online had to work in the pages already loaded: not one load since both were ready.
    EXPECT_EQ(loads, 0);
}

TEST_F(MapHostTest, APageWithoutItsMapReloadsAtMostOncePerTenSeconds) {
    // Takes the map library away: the page itself still loads, but it has no map to set up. The
    // blocker does not record this one, so TearDown stays quiet.
    blocker.alsoBlock << "res://lkv-20-player.exe/LEAFLET/LEAFLET.JS";
    MapDlg& host = AddHost();
    // Waits for the loaded page and not for Ready, which would never succeed without the map.
    ASSERT_TRUE(Pump([&] { return host.pageReady(); }));
    int loads = 0;
    QObject::connect(host.view()->page(), &QWebEnginePage::loadStarted, [&loads] { ++loads; });
    // Checked every tick for 3 s: the page stays as it is.
    EXPECT_TRUE(PumpHolding([&] { return host.CheckPageReady() == -1 && loads == 0; }, 3s));
    // After 10 s it is loaded again, once.
    ASSERT_TRUE(Pump([&] { return host.CheckPageReady() == -1 && loads >= 1; }, 20s));
    // Two more seconds of checks show that the reload starts a new waiting time instead of a chain
    // of reloads.
    EXPECT_TRUE(PumpHolding([&] { return host.CheckPageReady() == -1 && loads == 1; }, 2s));
    // Without the map the cover stays and a position draws nothing.
    ASSERT_TRUE(Pump([&] { return host.pageReady(); }));
    // The call answers true although nothing can be drawn, so what really happened has to be read
    // from the page in the lines below.
    EXPECT_TRUE(host.ShowPosition(CameraFixes()[1]));
    EXPECT_EQ(host.ExecuteScript(kShowNoticeFalse), 0);
    EXPECT_TRUE(NoticeShown(host));
    EXPECT_TRUE(Js(host, "_currentPosMarker === null").toBool());
}

TEST_F(MapHostTest, DropsGoToThePlaylistAndLinksToTheBrowser) {
    MapDlg& host = AddHost();
    std::vector<QUrl> opened;
    // Replaces the way links are opened, so the test sees the address and no real browser is
    // started.
    host.openLink = [&opened](const QUrl& url) { opened.push_back(url); };
    ASSERT_TRUE(Ready(host));
    const std::vector<GpsTrackPoint> fixes = CameraFixes();
    ASSERT_EQ(host.SendDrivePath(BuildDrivePath(fixes).path, "[]"), 1);
    ASSERT_TRUE(host.ShowPosition(fixes[2]));
    host.ExecuteScript(kShowNoticeFalse);
    // The cover lies over the map and would take the click meant for the attribution link.
    ASSERT_TRUE(Pump([&] { return !NoticeShown(host); }));

    QWidget* input = host.view()->focusProxy();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QDir::tempPath())});
    // Qt expects a drag to enter a widget before it is dropped there, so both events are sent in
    // that order.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(input, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(input, &drop);
    // One dropped folder makes one bracketed series: a begin, a single item and an end.
    EXPECT_EQ(Received(msg::WM_VIEW_DROP_BEGIN).size(), 1u);
    EXPECT_EQ(Received(msg::WM_VIEW_DROP_ITEM).size(), 1u);
    EXPECT_EQ(Received(msg::WM_VIEW_DROP_END).size(), 1u);

    // The attribution is visible and its link opens outside the page.
    const QVariantList link = Js(host,
                                 "var a = document.querySelector('.leaflet-control-attribution a');"
                                 "if (!a) null; else { var r = a.getBoundingClientRect();"
                                 "[Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2), a.href,"
                                 " a.textContent]; }")
                                  .toList();
    // Without an attribution link the script yields null, which becomes an empty list and ends the
    // test here.
    ASSERT_EQ(link.size(), 4);
    EXPECT_EQ(link[3].toString(), QString::fromUtf8("\u00a9 OpenStreetMap contributors"));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(link[0].toInt(), link[1].toInt()));
    ASSERT_TRUE(Pump([&] { return !opened.empty(); }));
    EXPECT_EQ(opened.front().toString(), link[2].toString());
    // Opening the link outside must not also navigate the page, so its address is watched a little
    // longer.
    EXPECT_TRUE(PumpHolding([&] { return host.view()->url().toString() == kMapPageUrl; }, 300ms));
    EXPECT_TRUE(host.pageReady());
}

TEST_F(MapHostTest, KeysThePageMustNotSee) {
    MapDlg& host = AddHost();
    ASSERT_TRUE(Ready(host));
    // Collects in the page itself what gets through; the list is read back once the last key has
    // been sent.
    Js(host, "window.keysSeen = []; document.addEventListener('keydown', function (e) { keysSeen.push(e.key); });");
    QWidget* input = host.view()->focusProxy();
    input->setFocus();
    // Presses only, without releases. Space acts when it is let go, which is tested separately at
    // the end.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) QTest::keyPress(input, key);
    // The player keys go to the main view instead, Ctrl+Right (the next event)
    // among them; held with Shift they are the page's.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_F, Qt::Key_Period}) QTest::keyClick(input, key);
    QTest::keyClick(input, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(input, Qt::Key_A);  // reaches the page, after anything sent before it
    ASSERT_TRUE(Pump([&] { return Js(host, "keysSeen.length").toInt() > 2; }));
    EXPECT_EQ(Js(host, "keysSeen.join(',')").toString(), "Control,Shift,ArrowRight,a");  // the modifier presses are the page's
    std::vector<WParam> playerKeys;
    for (const auto& r : Received(msg::WM_VIEW_PLAYER_KEY)) playerKeys.push_back(r.message.wParam);
    // One value for each key in the order sent: 2 for Right, 1 for Left, 3 for F, 4 for the period
    // and 21 for Ctrl+Right. Shift+Right adds none, as it went to the page.
    EXPECT_EQ(playerKeys, (std::vector<WParam>{2, 1, 3, 4, 21}));

    // The last argument marks this release as one made by auto-repeat while the key is held. It
    // must not toggle playback; only the real release after it may, hence the single message
    // expected.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(" "), true);
    QApplication::sendEvent(input, &repeated);
    QTest::keyRelease(input, Qt::Key_Space);
    test::PumpUntil([&] { return !Received(msg::WM_VIEW_TOGGLE_PLAY).empty(); });
    EXPECT_EQ(Received(msg::WM_VIEW_TOGGLE_PLAY).size(), 1u);
}

// Grabs the view until pred holds for the picture (the compositor may lag a frame).
QImage GrabWhen(MapDlg& host, const std::function<bool(const QImage&)>& pred) {
    QImage picture;
    // The outcome of the wait is not passed on. When the picture never fits, the last one grabbed
    // is returned, so callers have to check the colours again.
    Pump([&] {
        picture = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return pred(picture);
    });
    return picture;
}

bool Near(QColor a, QColor b, int tolerance) {
    // Each of the three channels may differ by the tolerance on its own; alpha is not looked at.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The trip's other recordings lie under the playing one's red path, in two
// shades; a new recording of the trip keeps them, and a page that loads
// again gets them back from the host without the player sending them again.
TEST_F(MapHostTest, TripPathUnderTheCurrentPathSurvivesTheNextRecordingAndAReload) {
    const QString folder = qEnvironmentVariable("LKV_MAP_SCREENSHOT_DIR", QDir::tempPath());
    const std::vector<GpsTrackPoint> current = CameraFixes();  // 51.4779..51.4812 going north-east
    const auto fix = [](double lat, double lng) {
        // Starts from a fix the reader produced, so the fields not set below, such as the validity
        // letter and north, keep usable values.
        GpsTrackPoint p = CameraFixes()[1];
        const auto split = [](double v, std::int32_t& degrees, std::int32_t& micro) {
            // Rounds to whole millionths before splitting, so binary fractions cannot shift a
            // digit. For -0.1260 the total is 126000, which gives 0 degrees and 126000 millionths.
            const long long total = std::llround(std::fabs(v) * 1e6);
            degrees = std::int32_t(total / 1000000) * (v < 0 ? -1 : 1);
            micro = std::int32_t(total % 1000000);
        };
        split(lat, p.latDegrees, p.latMicro);
        split(lng, p.lonDegrees, p.lonMicro);
        // The letter carries the sign for longitudes between 0 and -1 degree, where the split
        // above leaves 0 degrees and the minus is lost.
        p.eastWest = lng < 0 ? 'W' : 'E';
        return p;
    };
    const std::vector<std::vector<GpsTrackPoint>> played{
        {fix(51.4740, -0.1260), fix(51.4760, -0.1230), fix(51.4779, -0.12)}};
    const std::vector<std::vector<GpsTrackPoint>> rest{
        {fix(51.4812, -0.1150), fix(51.4830, -0.1120), fix(51.4845, -0.1080), fix(51.4850, -0.1040)}};
    const std::string playedText = TripLinesText(played), restText = TripLinesText(rest);

    MapDlg& host = AddHost(QSize(400, 300));
    // Too early: the page refuses the lines. They are sent again below once it is ready.
    EXPECT_EQ(host.SendTripPath(playedText, restText), 0) << "the page is not loaded yet";
    ASSERT_TRUE(Ready(host));
    const DrivePathTexts texts = BuildDrivePath(current);
    ASSERT_EQ(host.SendDrivePath(texts.path, texts.markers), 1);
    ASSERT_EQ(host.SendTripPath(playedText, restText), 1);
    const auto lengths = [&] {
        // A trip line can consist of several stretches, so its points are nested one level deeper
        // than those of the drive path. The first stretches hold 3 and 4 points here, and -1 means
        // that there is no line.
        return Js(host, "[_tripPlayed ? _tripPlayed.getLatLngs()[0].length : -1,"
                        " _tripRest ? _tripRest.getLatLngs()[0].length : -1]").toList();
    };
    ASSERT_TRUE(Pump([&] { return lengths() == QVariantList{3, 4}; })) << lengths().size();
    // Stacked under the current path: it is drawn last of the three.
    const auto order = [&] {
        // SVG paints its elements in document order, so a higher index lies further up. An element
        // that is not in the pane gives -1, which is why the indexes are also checked to be at
        // least 0.
        return Js(host, "var ps = Array.from(document.querySelectorAll('.leaflet-overlay-pane path'));"
                        "[ps.indexOf(_tripPlayed._path), ps.indexOf(_tripRest._path), ps.indexOf(_drivePath._path)]")
            .toList();
    };
    QVariantList stack = order();
    ASSERT_EQ(stack.size(), 3);
    EXPECT_GE(stack[0].toInt(), 0);
    EXPECT_GE(stack[1].toInt(), 0);
    EXPECT_GT(stack[2].toInt(), std::max(stack[0].toInt(), stack[1].toInt()));
    const QVariantList colours = Js(host, "[_tripPlayed.options.color, _tripRest.options.color, _drivePath.options.color]").toList();
    ASSERT_EQ(colours.size(), 3);
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[0], colours[2]);
    EXPECT_NE(colours[1], colours[2]);

    // The next recording of the trip: its own path, the trip's lines stay under it.
    host.ForgetDelivery();
    ASSERT_EQ(host.SendDrivePath(texts.path, "[]"), 1);
    ASSERT_TRUE(Pump([&] { return Js(host, "_markersArray.length").toInt() == 0; }));
    EXPECT_EQ(lengths(), (QVariantList{3, 4}));
    stack = order();
    ASSERT_EQ(stack.size(), 3);
    EXPECT_GT(stack[2].toInt(), std::max(stack[0].toInt(), stack[1].toInt()));

    ASSERT_TRUE(host.ShowPosition(current[2]));
    host.ExecuteScript(kShowNoticeFalse);
    ASSERT_TRUE(Pump([&] { return Js(host, "!!_tiles && !_tiles.isLoading()").toBool(); }));
    // Takes the second point of each trip line, which lies clear of the ends where the lines meet
    // the red path.
    const QVariantList where = Js(host,
                                  "var a = ymap.latLngToContainerPoint([51.4760, -0.1230]);"
                                  "var b = ymap.latLngToContainerPoint([51.4830, -0.1120]);"
                                  "[Math.round(a.x), Math.round(a.y), Math.round(b.x), Math.round(b.y)]")
                                   .toList();
    ASSERT_EQ(where.size(), 4);
    const QPoint onPlayed(where[0].toInt(), where[1].toInt()), onRest(where[2].toInt(), where[3].toInt());
    // The played stretch dark blue, the rest light blue.
    const QImage shot = GrabWhen(host, [&](const QImage& p) {
        const QColor a = p.pixelColor(onPlayed), b = p.pixelColor(onRest);
        // Both must be clearly blue, at least 40 over red; the limit of 110 for red then tells the
        // dark shade from the light one.
        return a.blue() > a.red() + 40 && a.red() < 110 && b.blue() > b.red() + 40 && b.red() > 110;
    });
    shot.save(folder + "/map-trip.png");
    const QColor a = shot.pixelColor(onPlayed), b = shot.pixelColor(onRest);
    EXPECT_TRUE(a.blue() > a.red() + 40 && a.red() < 110) << a.name().toStdString();
    EXPECT_TRUE(b.blue() > b.red() + 40 && b.red() > 110) << b.name().toStdString();

    // The page loads again: the host puts the trip back by itself.
    host.view()->page()->runJavaScript(QStringLiteral("ReloadPage()"));
    // First waits for the old page to go. Without this the next wait could be satisfied by the
    // page that is about to be replaced.
    ASSERT_TRUE(Pump([&] { return !host.pageReady(); }));
    ASSERT_TRUE(Pump([&] { return host.pageReady() && Js(host, "_init").toBool(); }));
    ASSERT_TRUE(host.ShowPosition(current[3]));
    EXPECT_TRUE(Pump([&] { return lengths() == QVariantList{3, 4}; })) << "the trip did not come back";

    // Leaving the trip: empty texts take both lines away.
    ASSERT_EQ(host.SendTripPath(kNoTripLines, kNoTripLines), 1);
    EXPECT_TRUE(Pump([&] { return lengths() == QVariantList{-1, -1}; }));
}

TEST_F(MapHostTest, ScreenshotShowsTilesRedPathAndMarker) {
    const QString folder = qEnvironmentVariable("LKV_MAP_SCREENSHOT_DIR", QDir::tempPath());
    MapDlg& host = AddHost(QSize(400, 300));
    ASSERT_TRUE(Ready(host));
    ASSERT_TRUE(Pump([&] { return Js(host, "document.getElementById('intro_image').complete").toBool(); }));

    // Covered: the intro picture, stretched over the view.
    const auto png = ResolveResUrl(QUrl("res://trailboxres.dll/PNG/#240"), ProcessResourceModule());
    ASSERT_TRUE(png);
    const QImage intro = QImage::fromData(png->data).scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_FALSE(intro.isNull());
    // The browser and Qt scale the picture in different ways, so a difference of 40 per channel is
    // allowed at the two points compared.
    const QImage covered = GrabWhen(host, [&](const QImage& p) {
        return Near(p.pixelColor(200, 150), intro.pixelColor(200, 150), 40) &&
               Near(p.pixelColor(100, 80), intro.pixelColor(100, 80), 40);
    });
    covered.save(folder + "/map-covered.png");
    EXPECT_TRUE(Near(covered.pixelColor(200, 150), intro.pixelColor(200, 150), 40));

    const std::vector<GpsTrackPoint> fixes = CameraFixes();
    const DrivePathTexts texts = BuildDrivePath(fixes);
    ASSERT_EQ(host.SendDrivePath(texts.path, texts.markers), 1);
    ASSERT_TRUE(host.ShowPosition(fixes[2]));
    host.ExecuteScript(kShowNoticeFalse);
    ASSERT_TRUE(Pump([&] { return Js(host, "!!_tiles && !_tiles.isLoading()").toBool(); }));
    // Where things are on the view.
    // Both markers show the module's pictures, fetched through the res scheme.
    ASSERT_TRUE(Pump([&] {
        // The pictures load after the markers are placed, and their natural size reads 0 until
        // then.
        return Js(host, "_markersArray[0]._icon.complete && _currentPosMarker._icon.complete").toBool();
    }));
    const QVariantList icons = Js(host,
                                  "[_markersArray[0]._icon.src, _markersArray[0]._icon.naturalWidth,"
                                  " _markersArray[0]._icon.naturalHeight, _currentPosMarker._icon.src,"
                                  " _currentPosMarker._icon.naturalWidth, _currentPosMarker._icon.naturalHeight]")
                                   .toList();
    ASSERT_EQ(icons.size(), 6);
    EXPECT_EQ(icons[0].toString(), "res://trailboxres.dll/PNG/#242");
    EXPECT_EQ(icons[1].toInt(), 25);
    EXPECT_EQ(icons[2].toInt(), 41);
    EXPECT_EQ(icons[3].toString(), "res://trailboxres.dll/PNG/#241");
    EXPECT_EQ(icons[4].toInt(), 22);
    EXPECT_EQ(icons[5].toInt(), 22);

    // Where things are on the view: the path between its first two fixes,
    // the pin's head above its fix, the position's disc on the centre.
    const QVariantList where = Js(host,
                                  "var a = ymap.latLngToContainerPoint([51.4779, -0.12]);"
                                  "var b = ymap.latLngToContainerPoint([51.4790, -0.1180]);"
                                  "var m = ymap.latLngToContainerPoint(_markersArray[0].getLatLng());"
                                  "var c = ymap.latLngToContainerPoint(_currentPosMarker.getLatLng());"
                                  "[Math.round((a.x + b.x) / 2), Math.round((a.y + b.y) / 2),"
                                  " Math.round(m.x), Math.round(m.y - 30), Math.round(c.x), Math.round(c.y)]")
                                   .toList();
    ASSERT_EQ(where.size(), 6);
    const QPoint pathMiddle(where[0].toInt(), where[1].toInt());
    // The pin's tip marks the fix, so its head is looked for 30 pixels higher, well inside the 41
    // pixel picture.
    const QPoint pinHead(where[2].toInt() - 7, where[3].toInt());  // left of the white dot in the head
    // Off the centre mark's cross, inside the disc's blue core.
    const QPoint position(where[4].toInt() + 3, where[5].toInt() + 3);
    const auto isTile = [](QColor c) {
        // The server's tiles come in two colours, and either will do, as the test does not fix
        // which tile lies under the corner.
        return Near(c, test::TileServer::kEven, 6) || Near(c, test::TileServer::kOdd, 6);
    };
    // Asks for a clear lead of red instead of one exact colour: (200, 120, 120) passes, (200, 150,
    // 120) does not.
    const auto isRed = [](QColor c) { return c.red() > 180 && c.red() - c.green() > 60 && c.red() - c.blue() > 60; };
    const auto isPin = [](QColor c) { return Near(c, QColor(255, 140, 0), 30); };
    const auto isDisc = [](QColor c) { return Near(c, QColor(30, 100, 255), 30); };
    // All four points must be right in the same picture, so a frame with the tiles but without the
    // markers yet is passed over.
    const QImage map = GrabWhen(host, [&](const QImage& p) {
        return isTile(p.pixelColor(5, 5)) && isRed(p.pixelColor(pathMiddle)) && isPin(p.pixelColor(pinHead)) &&
               isDisc(p.pixelColor(position));
    });
    map.save(folder + "/map-tiles-path-marker.png");
    // Checked one by one after the wait, since a picture also comes back on timeout; the message
    // then names the colour that was found.
    EXPECT_TRUE(isTile(map.pixelColor(5, 5))) << map.pixelColor(5, 5).name().toStdString();
    EXPECT_TRUE(isRed(map.pixelColor(pathMiddle))) << map.pixelColor(pathMiddle).name().toStdString();
    EXPECT_TRUE(isPin(map.pixelColor(pinHead))) << map.pixelColor(pinHead).name().toStdString();
    EXPECT_TRUE(isDisc(map.pixelColor(position))) << map.pixelColor(position).name().toStdString();
}

}  // namespace
}  // namespace lkv
