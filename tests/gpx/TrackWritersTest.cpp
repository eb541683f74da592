// SPDX-License-Identifier: GPL-3.0-or-later
// What the track files hold: only real fixes, their UTC times from their own
// sentences, KML that gpsbabel reads back, and CSV numbers that do not follow
// the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "media/RecordingMetadata.h"
#include "tests/placefind/PlacefindTestSupport.h"
#include "tests/support/CameraFile.h"
#include "tests/support/BoxWriter.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tools/gpx/CsvWriter.h"
#include "tools/gpx/GpxWriter.h"
#include "tools/gpx/KmlWriter.h"
#include "tools/gpx/TrackExport.h"

namespace lkv::test {
namespace {

namespace fs = std::filesystem;

// 23:30:ss on 14 March 2024, UTC.
int At(int second) { return 23 * 3600 + 30 * 60 + second; }

RecordingMetadata Read(const TempDir& dir, const std::string& name, const SideData& side) {
    const fs::path path = dir / name;
    WriteBytes(path, MakeCameraFile(side));
    RecordingMetadata metadata;
    EXPECT_TRUE(ReadRecordingMetadata(metadata, path));
    return metadata;
}

struct Point {
    std::string lat;
    std::optional<std::string> time;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << p.lat << " @ " << p.time.value_or("-"); }

std::vector<Point> GpxPoints(const std::string& gpx) {
    std::vector<Point> points;
    const std::regex trkpt(R"re(<trkpt lat="([^"]+)" lon="[^"]+">(?:<time>([^<]+)</time>)?)re");
    for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), trkpt); it != std::sregex_iterator(); ++it)
        points.push_back({(*it)[1], (*it)[2].matched ? std::optional<std::string>((*it)[2]) : std::nullopt});
    return points;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

ProcessResult Gpsbabel(const std::string& format, const fs::path& file) {
    ProcessOptions capture;
    capture.output = Stream::Capture;
    capture.errors = Stream::Capture;
    ProcessResult result =
        RunProcess({"gpsbabel", "-t", "-i", format, "-f", file.string(), "-o", "unicsv", "-F", "-"}, capture);
    std::erase(result.output, '\r');  // unicsv ends its lines in CR LF
    return result;
}

// Each second of a recording as the camera wrote it, and what a track file makes of it.
TEST(TrackTimes, EachRealFixHasItsSentencesUtcTimeAndFilledSecondsAreLeftOut) {
    std::string badChecksum = RmcSentence('A', 35.03, 139.0, 5, "GP", At(3), "140324");
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    const struct {
        std::string sentence;
        std::optional<Point> written;  // none: no point for that second
    } seconds[] = {
        // The receiver warming up: filled with the first fix, not a fix.
        {RmcSentence('V', 0, 0, 0, "GP", At(0), "140324"), std::nullopt},
        {RmcSentence('A', 35.01, 139.0, 5, "GP", At(1), "140324"), Point{"35.010000", "2024-03-14T23:30:01Z"}},
        {RmcSentence('A', 35.02, 139.0, 5, "GP", At(2), "140324"), Point{"35.020000", "2024-03-14T23:30:02Z"}},
        // A damaged sentence and a tunnel: the camera holds the last fix.
        {badChecksum, std::nullopt},
        {RmcSentence('V', 0, 0, 0, "GP", At(4), "140324"), std::nullopt},
        // No date in the sentence: a fix, but no time to give it.
        {RmcSentence('A', 35.05, 139.0, 5, "GP", At(5), ""), Point{"35.050000", std::nullopt}},
        // A date no calendar has.
        {RmcSentence('A', 35.06, 139.0, 5, "GP", At(6), "300224"), Point{"35.060000", std::nullopt}},
        // Past midnight the date moves on with the sentence.
        {RmcSentence('A', 35.07, 139.0, 5, "GP", 0, "150324"), Point{"35.070000", "2024-03-15T00:00:00Z"}},
        {NmeaSentence("GPRMC,000001.250,A,3504.8000,N,13900.0000,E,5.0,45.0,150324,,,A"),
         Point{"35.080000", "2024-03-15T00:00:01.250Z"}},
        // Another talker is not a valid fix.
        {RmcSentence('A', 35.09, 139.0, 5, "GN", At(9), "140324"), std::nullopt},
    };
    TempDir dir;
    SideData side;
    std::vector<Point> expected;
    for (const auto& s : seconds) {
        side.gpsSentences.push_back(s.sentence);
        if (s.written) expected.push_back(*s.written);
    }
    const RecordingMetadata metadata = Read(dir, "R240315_083000fn.mp4", side);
    ASSERT_EQ(metadata.gpsCount, int(std::size(seconds)));

    GpxWriter gpx("test");
    gpx.AddTrack("R240315_083000fn.mp4", metadata);
    EXPECT_EQ(gpx.pointCount(), expected.size());
    const std::string document = gpx.Finish();
    EXPECT_EQ(GpxPoints(document), expected) << document;
    EXPECT_EQ(document.find("08:30"), std::string::npos) << "the camera's local time is not UTC";

    // KML holds the same fixes, with the same times.
    KmlWriter kml("test");
    kml.AddTrack("R240315_083000fn.mp4", metadata);
    EXPECT_EQ(kml.pointCount(), expected.size());
    const std::string kmlText = kml.Finish();
    for (const Point& p : expected) {
        if (!p.time) continue;
        EXPECT_NE(kmlText.find("<when>" + *p.time + "</when>"), std::string::npos) << *p.time;
    }
}

TEST(KmlExport, GpsbabelReadsEachRecordingsTrackWithItsTimesAndPositions) {
    TempDir card;
    SideData first, second;
    first.gpsSentences = {RmcSentence('A', 35.5, 139.25, 10, "GP", At(0), "140324"),
                          RmcSentence('V', 0, 0, 0, "GP", At(1), "140324"),
                          RmcSentence('A', 35.51, 139.26, 12, "GP", At(2), "140324")};
    second.gpsSentences = {RmcSentence('A', -33.875, -70.5, 3, "GP", At(10), "140324")};
    WriteBytes(card / "R240315_083000fn.mp4", MakeCameraFile(first));
    WriteBytes(card / "R240315_083010fn.mp4", MakeCameraFile(second));
    const std::vector<fs::path> recordings{card / "R240315_083000fn.mp4", card / "R240315_083010fn.mp4"};

    const TrackExportResult built = BuildTrackDocument(TrackFormat::kKml, recordings);
    ASSERT_EQ(built.status, TrackExportStatus::kWritten);
    EXPECT_NE(built.document.find("<gx:coord>139.250000 35.500000 0</gx:coord>"), std::string::npos)
        << "KML writes the longitude first";
    EXPECT_EQ(Count(built.document, "<gx:Track>"), 2u) << "a track per recording";
    const fs::path file = card / "drive.kml";
    ASSERT_EQ(SaveTrackDocument(built.document, file).status, TrackExportStatus::kWritten);

    const ProcessResult babel = Gpsbabel("kml", file);
    ASSERT_TRUE(babel.started) << "gpsbabel is missing (scripts/install-deps installs it)";
    ASSERT_TRUE(babel.Succeeded()) << babel.errors;
    EXPECT_EQ(babel.output,
              "No,Latitude,Longitude,Altitude,Date,Time\n"
              "1,35.500000,139.250000,0.0,2024/03/14,23:30:00\n"
              "2,35.510000,139.260000,0.0,2024/03/14,23:30:02\n"
              "3,-33.875000,-70.500000,0.0,2024/03/14,23:30:10\n");
}

TEST(KmlExport, FixesWithoutADateStillShowTheirPath) {
    TempDir card;
    SideData side;
    side.gpsSentences = {RmcSentence('A', 35.5, 139.25, 10, "GP", At(0), ""),
                         RmcSentence('A', 35.51, 139.26, 12, "GP", At(1), "")};
    WriteBytes(card / "R240315_083000fn.mp4", MakeCameraFile(side));
    const std::vector<fs::path> recordings{card / "R240315_083000fn.mp4"};
    const TrackExportResult built = BuildTrackDocument(TrackFormat::kKml, recordings);
    ASSERT_EQ(built.status, TrackExportStatus::kWritten);
    EXPECT_EQ(built.document.find("<when>"), std::string::npos);
    const fs::path file = card / "drive.kml";
    ASSERT_EQ(SaveTrackDocument(built.document, file).status, TrackExportStatus::kWritten);
    const ProcessResult babel = Gpsbabel("kml", file);
    ASSERT_TRUE(babel.Succeeded()) << babel.errors;
    EXPECT_EQ(babel.output,
              "No,Latitude,Longitude,Altitude\n"
              "1,35.500000,139.250000,0.0\n"
              "2,35.510000,139.260000,0.0\n");
}

// One row per G-sensor sample, timed by the nearest fix, placed by its own
// second's real fix; points, not the locale's commas.
TEST(CsvExport, OneRowPerSampleWithPointDecimalsUnderACommaLocale) {
    TempDir card;
    SideData side;
    side.gpsSentences = {RmcSentence('A', 35.5, -139.25, 10, "GP", At(0), "140324"),
                         RmcSentence('V', 0, 0, 0, "GP", At(1), "140324")};
    side.speeds = {-1, 50};  // the camera's own figure only in the second second
    side.gsensor = {{0.5f, -1.25f, 1.0f}, {0.1f, 0, 0.98f}, {-0.3f, 2.5f, 1.5f}, {0, 0, 1}};
    WriteBytes(card / "R240315_083000fn.mp4", MakeCameraFile(side));
    const std::vector<fs::path> recordings{card / "R240315_083000fn.mp4"};

    std::string document;
    {
        const CommaLocale comma;
        ASSERT_TRUE(comma.active());
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        ASSERT_STREQ(probe, "0,5") << "the locale writes decimal commas";
        const TrackExportResult built = BuildTrackDocument(TrackFormat::kCsv, recordings, SpeedUnit::kMph);
        ASSERT_EQ(built.status, TrackExportStatus::kWritten);
        document = built.document;
    }
    EXPECT_EQ(document,
              "time_utc,latitude,longitude,speed_mph,x,y,z\n"
              "2024-03-14T23:30:00Z,35.500000,-139.250000,11.51,0.5,-1.25,1\n"
              "2024-03-14T23:30:00.500Z,35.500000,-139.250000,11.51,0.1,0,0.98\n"
              // The held second is not a fix; its time is the fix's, moved on.
              "2024-03-14T23:30:01Z,,,31.07,-0.3,2.5,1.5\n"
              "2024-03-14T23:30:01.500Z,,,31.07,0,0,1\n");

    CsvWriter kmh(SpeedUnit::kKmh);
    EXPECT_EQ(kmh.Finish(), "time_utc,latitude,longitude,speed_kmh,x,y,z\n");
}

// Without GPS the camera's figures still say which second a sample is in.
TEST(CsvExport, WithoutGpsTheSpeedFiguresGiveTheSeconds) {
    TempDir card;
    SideData side;
    side.speeds = {50, 60};
    side.gsensor = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    WriteBytes(card / "R240315_083000fn.mp4", MakeCameraFile(side));
    const std::vector<fs::path> recordings{card / "R240315_083000fn.mp4"};
    const TrackExportResult built = BuildTrackDocument(TrackFormat::kCsv, recordings, SpeedUnit::kKmh);
    ASSERT_EQ(built.status, TrackExportStatus::kWritten);
    EXPECT_EQ(built.document,
              "time_utc,latitude,longitude,speed_kmh,x,y,z\n"
              ",,,50.00,0,0,1\n,,,50.00,0,0,1\n,,,60.00,0,0,1\n,,,60.00,0,0,1\n");
    // Nor does a recording without fixes make an empty track.
    EXPECT_EQ(BuildTrackDocument(TrackFormat::kKml, recordings).status, TrackExportStatus::kNoTrack);
}

TEST(CsvExport, NothingToWriteWithoutSamples) {
    TempDir card;
    SideData side;
    side.gpsSentences = {RmcSentence('A', 35.5, 139.25, 10, "GP", At(0), "140324")};
    WriteBytes(card / "R240315_083000fn.mp4", MakeCameraFile(side));
    const std::vector<fs::path> recordings{card / "R240315_083000fn.mp4"};
    EXPECT_EQ(BuildTrackDocument(TrackFormat::kCsv, recordings).status, TrackExportStatus::kNoTrack);
    EXPECT_EQ(BuildTrackDocument(TrackFormat::kKml, recordings).status, TrackExportStatus::kWritten);
}

}  // namespace
}  // namespace lkv::test
