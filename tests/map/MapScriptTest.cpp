// SPDX-License-Identifier: GPL-3.0-or-later
// The statements written into the map page, the tile settings, the res
// addresses and the panel's edge resize, without a browser.
#include <gtest/gtest.h>

#include <cmath>

#include "map/MapScript.h"
#include "map/MapSettings.h"
#include "skin/controls/EdgeDrag.h"
#include "map/ResScheme.h"
#include "skin/controls/FrameHitTest.h"
#include "tests/placefind/PlacefindTestSupport.h"
#include "tests/support/TempDir.h"
#include "platform/settings/SettingsStore.h"

namespace lkv {
namespace {

// Compares the text sent to the map page, the tile settings, the served addresses and the panel's
// resize geometry with literal results. Fix turns signed decimal degrees into the split form of
// GpsTrackPoint, and the statement tests pass such points to MoveToStatement, BuildDrivePath and
// TripLinesText. The settings test runs as a sequence on one store in a temporary folder, so its
// later checks depend on values written earlier. The resize test chains DragEdges and
// EnforceMinimum.
GpsTrackPoint Fix(double latitude, double longitude, char status = 'A') {
    GpsTrackPoint p;
    p.status = status;
    p.isRmc = 1;
    p.northSouth = latitude < 0 ? 'S' : 'N';
    p.eastWest = longitude < 0 ? 'W' : 'E';
    // Rounding to whole millionths before the split lets a carry reach the degrees: 35.9999999
    // becomes 36000000, hence 36 and 0, not 35 and 1000000. The micro part is never negative.
    const auto split = [](double v, std::int32_t& degrees, std::int32_t& micro) {
        const long long total = std::llround(std::fabs(v) * 1e6);
        // For -0.12 the total is 120000 and the degrees are 0, which cannot hold a minus. The
        // hemisphere letter set above is then the sole carrier of the sign.
        degrees = static_cast<std::int32_t>(total / 1000000) * (v < 0 ? -1 : 1);
        micro = static_cast<std::int32_t>(total % 1000000);
    };
    split(latitude, p.latDegrees, p.latMicro);
    split(longitude, p.lonDegrees, p.lonMicro);
    return p;
}

// A decimal comma would split one coordinate into two script arguments, so the text has to use a
// point whatever the locale says.
TEST(MapStatements, CoordinatesKeepTheirSignAndAPointInAnyLocale) {
    test::CommaLocale comma;
    // If the comma locale is not in force the cases would pass without proving anything, so the
    // test stops here.
    ASSERT_TRUE(comma.active());
    struct Case {
        double lat, lng;
        const char* statement;
    } cases[] = {
        {37.576130, 127.033333, "javascript:MoveTo(37.576130, 127.033333);"},
        {51.4779, -0.12, "javascript:MoveTo(51.477900, -0.120000);"},
        {-0.5, 0.000001, "javascript:MoveTo(-0.500000, 0.000001);"},
        {-33.8688, -151.2093, "javascript:MoveTo(-33.868800, -151.209300);"},
    };
    // The -0.5 row reaches the statement as degrees 0, micro 500000 and 'S', so its minus must
    // come from the letter.
    for (const Case& c : cases) EXPECT_EQ(MoveToStatement(Fix(c.lat, c.lng)), c.statement);
}

TEST(MapStatements, PathLeavesOutUnusableFixesAndMarksTheFirstUsableOne) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active());
    GpsTrackPoint unfilled;  // never filled: 0/0 with no status
    GpsTrackPoint outOfRange = Fix(10, 20);
    // The status is still 'A', so this point can be dropped by the range check alone.
    outOfRange.latDegrees = 9910;
    // Three unusable points come first, each for a different reason: no status, status 'V' and a
    // latitude off the globe.
    const std::vector<GpsTrackPoint> fixes{unfilled, Fix(35.1, 139.2, 'V'), outOfRange, Fix(35.5, -0.12),
                                           Fix(35.6, 139.7)};
    const DrivePathTexts texts = BuildDrivePath(fixes);
    EXPECT_EQ(texts.path, "[new Y.LatLng(35.500000, -0.120000), new Y.LatLng(35.600000, 139.700000)]");
    // The index counts positions in the input, not in the path. The marked point is first in the
    // path but fourth in the input, hence 3, and the marker's desc repeats that number.
    EXPECT_EQ(texts.markerIndex, 3);
    EXPECT_EQ(texts.markers,
              "[{\"title\": \"35.500000/-0.120000\",\"lat\": \"35.500000\",\"lng\": \"-0.120000\",\"desc\": \"3\"}]");
    EXPECT_EQ(AddDrivePathStatement(texts.path, texts.markers),
              "javascript:AddDrivePath(" + texts.path + ", " + texts.markers + ");");

    const DrivePathTexts none = BuildDrivePath(std::vector<GpsTrackPoint>{unfilled, Fix(1, 1, 'V')});
    EXPECT_EQ(none.path, "[]");
    EXPECT_EQ(none.markers, "[]");
    // -1 keeps "no usable fix" apart from index 0, which is a real position.
    EXPECT_EQ(none.markerIndex, -1);
}

TEST(MapStatements, TripLinesKeepUsableFixesAndDropEmptyLines) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active());
    GpsTrackPoint unfilled;
    // The second line loses both of its points and the third has none, so two of the four lines
    // remain. The last shows that a single point is enough to keep a line.
    const std::vector<std::vector<GpsTrackPoint>> lines{
        {Fix(51.5, -0.12), unfilled, Fix(51.6, -0.1)}, {unfilled, Fix(1, 1, 'V')}, {}, {Fix(-33.8688, 151.2093)}};
    const std::string text = TripLinesText(lines);
    EXPECT_EQ(text,
              "[[new Y.LatLng(51.500000, -0.120000), new Y.LatLng(51.600000, -0.100000)],"
              " [new Y.LatLng(-33.868800, 151.209300)]]");
    EXPECT_EQ(TripLinesText({}), kNoTripLines);
    EXPECT_EQ(ShowTripPathStatement(text, "[]"), "javascript:ShowTripPath(" + text + ", []);");
}

// The position is index * frames / count, with the index first held to count - 1. For 500 of 60
// that is 59 * 1800 / 60 = 1770.
TEST(MapStatements, FixIndexBecomesASliderPositionInFrames) {
    EXPECT_EQ(SliderPositionOfFix(30, 60, 1800), 900);  // half-way through a 60 s, 30 fps recording
    EXPECT_EQ(SliderPositionOfFix(0, 60, 1800), 0);
    EXPECT_EQ(SliderPositionOfFix(500, 60, 1800), 1770);  // clamped to the last fix
    EXPECT_EQ(SliderPositionOfFix(7, 60, 0), 7);          // no slider range known: the index
    // A count of zero must give 0 instead of a division by zero.
    EXPECT_EQ(SliderPositionOfFix(7, 0, 1800), 0);
    // The product is 2,000,000,000,000,000, far past 32 bits, so the multiplication needs a wider
    // type even though the result fits.
    EXPECT_EQ(SliderPositionOfFix(1'000'000, 1'000'001, 2'000'000'000), 1'999'998'000);  // no overflow
}

TEST(MapTileSettings, DefaultsStoreValuesAndRefusedUrls) {
    test::TempDir dir;
    SettingsStore store(dir.path());
    // The variable wins over the store, so a value inherited from the shell would upset the checks
    // on defaults and stored values.
    qunsetenv("LKV_MAP_TILE_URL");
    const MapTileSettings defaults = ReadMapTileSettings(&store);
    EXPECT_EQ(defaults.tileUrl, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_EQ(defaults.maxZoom, 19);
    EXPECT_FALSE(defaults.attribution.isEmpty());

    ASSERT_TRUE(store.WriteString(kMapSettingsKey, kTileUrlValue, "https://tiles.example.org/{z}/{x}/{y}.png").ok());
    ASSERT_TRUE(store.WriteString(kMapSettingsKey, kAttributionValue, "<b>Example</b> & co").ok());
    ASSERT_TRUE(store.WriteDword(kMapSettingsKey, kMaxZoomValue, 17).ok());
    const MapTileSettings stored = ReadMapTileSettings(&store);
    EXPECT_EQ(stored.tileUrl, "https://tiles.example.org/{z}/{x}/{y}.png");
    EXPECT_EQ(stored.maxZoom, 17);
    // The attribution reaches the page as a JSON string, never as script or markup.
    EXPECT_TRUE(MapConfigJson(stored).contains(R"("attribution":"<b>Example</b> & co")"));

    // A refused address falls back to the default, not to the good one stored before it. The list
    // covers wrong schemes, an address without placeholders and one with an empty host.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://tiles.example.org/tile.png",
                                "https:///{z}/{x}/{y}.png", "ftp://h/{z}/{x}/{y}.png"}) {
        ASSERT_TRUE(store.WriteString(kMapSettingsKey, kTileUrlValue, refused).ok());
        EXPECT_EQ(ReadMapTileSettings(&store).tileUrl, defaults.tileUrl) << refused;
    }
    ASSERT_TRUE(store.WriteDword(kMapSettingsKey, kMaxZoomValue, 400).ok());
    EXPECT_EQ(ReadMapTileSettings(&store).maxZoom, 19);

    // The store still holds the refused ftp address and zoom 400 here. The variable supplies the
    // address regardless, and plain http is accepted.
    qputenv("LKV_MAP_TILE_URL", "http://127.0.0.1:9/{z}/{x}/{y}.png");
    EXPECT_EQ(ReadMapTileSettings(&store).tileUrl, "http://127.0.0.1:9/{z}/{x}/{y}.png");
    // The environment belongs to the whole process, so later tests would see the variable if it
    // stayed set.
    qunsetenv("LKV_MAP_TILE_URL");
}

TEST(ResAddresses, ProgramFilesAreServedAndNothingElse) {
    const auto page = ResolveResUrl(QUrl(QString::fromLatin1(kMapPageUrl)), nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->mimeType, "text/html");
    EXPECT_TRUE(page->data.contains("id=\"InitVal\""));
    for (const char* leaflet :
         {"res://lkv-20-player.exe/LEAFLET/LEAFLET.JS", "res://LKV-20-Player.exe/LEAFLET/LEAFLET.CSS",
          "res://lkv-20-player.exe/LEAFLET/images/marker-icon.png", "res://lkv-20-player.exe/LEAFLET/COPYRIGHT"}) {
        // The second address spells the host with capitals and must still be found.
        const auto file = ResolveResUrl(QUrl(QString::fromLatin1(leaflet)), nullptr);
        ASSERT_TRUE(file) << leaflet;
        EXPECT_FALSE(file->data.isEmpty()) << leaflet;
    }
    EXPECT_TRUE(ResolveResUrl(QUrl("res://lkv-20-player.exe/LEAFLET/COPYRIGHT"), nullptr)->data.contains("BSD"));
    // These fail for different reasons: an unknown number, a path that climbs with "..", another
    // host, a wrong scheme and an empty path.
    for (const char* missing : {"res://lkv-20-player.exe/323", "res://lkv-20-player.exe/LEAFLET/../322.html",
                                "res://other.dll/PNG/#240", "res://trailboxres.dll/PNG/#240",  // no module loaded
                                "http://lkv-20-player.exe/322", "res://lkv-20-player.exe/"}) {
        EXPECT_FALSE(ResolveResUrl(QUrl(QString::fromLatin1(missing)), nullptr)) << missing;
    }
}

TEST(MapPanelResize, EdgesFollowTheCursorDownToTheLayoutSize) {
    const Rect frame{1000, 500, 1290, 670};  // 290 x 170
    struct Case {
        int zone, x, y;
        Rect expected;
    } cases[] = {
        {kHitLeft, 900, 0, {900, 500, 1290, 670}},            // wider to the left
        {kHitLeft, 1200, 0, {1000, 500, 1290, 670}},          // narrower than 290: stops, right edge fixed
        {kHitBottomLeft, 1100, 900, {1000, 500, 1290, 900}},  // taller, width held
        {kHitTopRight, 1500, 600, {1000, 500, 1500, 670}},    // lower than 170: top pushed back
        {kHitRight, 1100, 0, {1000, 500, 1290, 670}},         // narrower from the right: left edge fixed
    };
    // Both calls get the same zone, because it decides which edge gives way. For kHitTopRight at
    // (1500, 600) the drag leaves a height of 70, so the top returns to 670 - 170 = 500 while the
    // right edge stays at 1500.
    for (const Case& c : cases)
        EXPECT_EQ(EnforceMinimum(DragEdges(frame, c.zone, c.x, c.y), c.zone, 290, 170), c.expected)
            << c.zone << " " << c.x;
}

}  // namespace
}  // namespace lkv
