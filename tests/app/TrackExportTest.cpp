// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist's GPX, KML and CSV exports against camera files written for the
// test: what is asked, what is written and read back by gpsbabel, and that a
// failed export loses nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "app/view/playlist/TrackExportCommand.h"
#include "tests/support/BoxWriter.h"
#include "tests/support/CameraFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace lkv::test {
namespace {

namespace fs = std::filesystem;

// The tests write small camera files with chosen GPS sentences into temporary folders and run the
// export on them through ExportRig, whose callbacks replace the playlist selection, the file
// dialog and the error box. They then check three things together: the returned status, what was
// asked or shown, and what is on disk. GPX output is also read back by gpsbabel, so its content is
// judged by an independent reader. Shown keeps one error box, its message id and reason.
struct Shown {
    ids::StringId message;
    std::string reason;
};

// The export with a dialog that answers target (nothing: cancelled), and
// what it was asked and showed.
struct ExportRig {
    std::vector<fs::path> selected;
    // Also decides whether a wrongly asked dialog leaves a trace: with a path set, an export that
    // should not ask would write a file there.
    std::optional<fs::path> target;
    std::vector<fs::path> suggestions;
    std::vector<Shown> shown;

    TrackFormat format = TrackFormat::kGpx;
    SpeedUnit unit = SpeedUnit::kKmh;

    // The callbacks read the rig's fields when called, so a test may change them and run again.
    // The suggestions and shown lists grow over the runs unless the test clears them.
    std::optional<TrackExportStatus> Run() {
        TrackExportIo io;
        io.selectedRecordings = [this] { return selected; };
        io.chooseTarget = [this](const fs::path& suggested) {
            suggestions.push_back(suggested);
            return target;
        };
        io.showError = [this](ids::StringId message, const std::string& reason) { shown.push_back({message, reason}); };
        return RunTrackExport(format, io, unit);
    }
};

// An empty sentence list gives a recording without GPS data; the name matters, as the suggested
// file name is built from the times in it.
fs::path WriteRecording(const TempDir& dir, const std::string& name, const std::vector<std::string>& sentences) {
    const fs::path path = dir / name;
    SideData side;
    side.gpsSentences = sentences;
    WriteBytes(path, MakeCameraFile(side));
    return path;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TextOf(const fs::path& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

mode_t CurrentUmaskForTest() {
    // The umask can be read only by setting it, so it is set to 0 and put straight back. The value
    // is process-wide: a file created by another thread in between would get the wrong mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// 08:30:ss on the camera's clock (Tokyo) is 23:30:ss UTC the day before.
int Utc(int second) { return 23 * 3600 + 30 * 60 + second; }

TEST(TrackExport, TheSelectedRowsTracksAreWrittenAsGpsbabelReadsThem) {
    TempDir card, out;
    ExportRig rig;
    // Two recordings with three valid fixes between them; the sentence marked V is a void fix at a
    // place of its own, 1, 1, so it would stand out if written.
    rig.selected = {
        WriteRecording(card, "R260812_083000fn.mp4",
                       {RmcSentence('A', 35.5, 139.25, 10, "GP", Utc(0), "110826"),
                        RmcSentence('V', 1, 1, 0, "GP", Utc(1), "110826"),
                        RmcSentence('A', 35.51, 139.26, 12, "GP", Utc(2), "110826")}),
        WriteRecording(card, "R260812_083010fn.mp4", {RmcSentence('A', -33.875, -70.5, 3, "GP", Utc(10), "110826")}),
    };
    rig.target = out / "drive.gpx";
    EXPECT_EQ(rig.Run(), TrackExportStatus::kWritten);
    EXPECT_TRUE(rig.shown.empty());
    // Comparing the whole list also shows the dialog was opened just once.
    EXPECT_EQ(rig.suggestions, std::vector<fs::path>{"2026-08-12_083000-083010.gpx"})
        << "named by the rows' times, not by the first row";
    EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"drive.gpx"}) << "no temporary file is left";
    // With a umask of 022 this is 0644.
    EXPECT_EQ(fs::status(*rig.target).permissions(), fs::perms(0666 & ~CurrentUmaskForTest()))
        << "an exported document is the user's to share, not a private settings file";
    // Saved over again, it keeps the mode the user gave it.
    fs::permissions(*rig.target, fs::perms(0640));
    EXPECT_EQ(rig.Run(), TrackExportStatus::kWritten);
    EXPECT_EQ(fs::status(*rig.target).permissions(), fs::perms(0640));

    // This is the file from the second run, so the checks below also cover saving over an existing
    // one.
    const std::string gpx = TextOf(*rig.target);
    EXPECT_NE(gpx.find("<gpx version=\"1.1\""), std::string::npos);
    EXPECT_NE(gpx.find("<name>R260812_083010fn.mp4</name>"), std::string::npos);
    EXPECT_NE(gpx.find("<time>2026-08-11T23:30:02Z</time>"), std::string::npos) << "UTC, from the sentence";

    ProcessOptions capture;
    capture.output = Stream::Capture;
    capture.errors = Stream::Capture;
    // -t has gpsbabel handle tracks, and the output name - sends the table to standard output,
    // where it is captured.
    const ProcessResult babel =
        RunProcess({"gpsbabel", "-t", "-i", "gpx", "-f", rig.target->string(), "-o", "unicsv", "-F", "-"}, capture);
    ASSERT_TRUE(babel.started) << "gpsbabel is missing (scripts/install-deps installs it)";
    ASSERT_TRUE(babel.Succeeded()) << babel.errors;
    std::string output = babel.output;
    // Drops carriage returns, so the expected text can use bare newlines.
    std::erase(output, '\r');
    // The second the camera held through a void fix is not a fix.
    EXPECT_EQ(output,
              "No,Latitude,Longitude,Date,Time\n"
              "1,35.500000,139.250000,2026/08/11,23:30:00\n"
              "2,35.510000,139.260000,2026/08/11,23:30:02\n"
              "3,-33.875000,-70.500000,2026/08/11,23:30:10\n");
}

// KML and CSV go the same way, each with its own name and messages.
TEST(TrackExport, KmlAndCsvAreSavedUnderTheirOwnNames) {
    TempDir card, out;
    const fs::path recording = card / "R260812_083000fn.mp4";
    SideData side;
    side.gpsSentences = {RmcSentence('A', 35.5, 139.25, 10, "GP", Utc(0), "110826")};
    // Two G-sensor samples, which give the CSV its x, y and z columns something to hold.
    side.gsensor = {{0.5f, 0, 1}, {0, 0.25f, 1}};
    WriteBytes(recording, MakeCameraFile(side));
    // The CSV text to find spans the header's end and the first row's start, so it checks the
    // unit, the column order and the UTC time at once.
    const struct {
        TrackFormat format;
        SpeedUnit unit;
        std::string name, mustHold;
    } cases[] = {
        {TrackFormat::kKml, SpeedUnit::kKmh, "2026-08-12_083000.kml", "<when>2026-08-11T23:30:00Z</when>"},
        {TrackFormat::kCsv, SpeedUnit::kMph, "2026-08-12_083000.csv", "speed_mph,x,y,z\n2026-08-11T23:30:00Z,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportRig rig;
        rig.format = c.format;
        rig.unit = c.unit;
        rig.selected = {recording};
        rig.target = out / c.name;
        EXPECT_EQ(rig.Run(), TrackExportStatus::kWritten);
        EXPECT_EQ(rig.suggestions, std::vector<fs::path>{c.name});
        EXPECT_NE(TextOf(*rig.target).find(c.mustHold), std::string::npos) << TextOf(*rig.target);
    }
}

TEST(TrackExport, NothingToExportAsksForNoFile) {
    TempDir card;
    // Two ways to have nothing: no rows selected, and rows of which one has only a void fix and
    // the other no sentences at all.
    const std::vector<std::vector<fs::path>> selections{
        {},
        {WriteRecording(card, "R260812_083000fn.mp4", {RmcSentence('V', 35.5, 139.25, 0)}),
         WriteRecording(card, "R260812_083010fn.mp4", {})},
    };
    const std::pair<TrackFormat, ids::StringId> formats[] = {{TrackFormat::kGpx, ids::kStrGpxNoTrack},
                                                             {TrackFormat::kKml, ids::kStrKmlNoTrack},
                                                             {TrackFormat::kCsv, ids::kStrCsvNoSamples}};
    for (const auto& [format, message] : formats) {
        for (const auto& selection : selections) {
            SCOPED_TRACE(testing::Message() << selection.size() << " selected, message " << message);
            ExportRig rig;
            rig.format = format;
            rig.selected = selection;
            // A real path, so a dialog opened by mistake would lead to a file and fail the checks
            // below.
            rig.target = card / "never.gpx";
            EXPECT_EQ(rig.Run(), TrackExportStatus::kNoTrack);
            ASSERT_EQ(rig.shown.size(), 1u);
            EXPECT_EQ(rig.shown[0].message, message);
            EXPECT_TRUE(rig.suggestions.empty());
            EXPECT_FALSE(fs::exists(card / "never.gpx"));
        }
    }
}

TEST(TrackExport, AnUnreadableRecordingIsNamedAndNothingIsAsked) {
    TempDir card;
    ExportRig rig;
    // The first recording is good, so an export that merely skipped the missing one would write a
    // file and be noticed.
    rig.selected = {WriteRecording(card, "R260812_083000fn.mp4", {RmcSentence('A', 35.5, 139.25, 10)}),
                    card / "R260812_083010fn.mp4"};  // gone from the card since it was listed
    rig.target = card / "never.gpx";
    EXPECT_EQ(rig.Run(), TrackExportStatus::kUnreadable);
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.shown[0].message, ids::kStrGpxSaveFailed);
    EXPECT_NE(rig.shown[0].reason.find("R260812_083010fn.mp4"), std::string::npos) << rig.shown[0].reason;
    EXPECT_TRUE(rig.suggestions.empty());
    EXPECT_FALSE(fs::exists(card / "never.gpx"));
}

TEST(TrackExport, ACancelledDialogWritesNothing) {
    TempDir card;
    ExportRig rig;
    rig.selected = {WriteRecording(card, "R260812_083000fn.mp4", {RmcSentence('A', 35.5, 139.25, 10)})};
    // No target is set, so the dialog answers nothing; cancelling gives no status at all, which
    // keeps it apart from the failures.
    EXPECT_EQ(rig.Run(), std::nullopt);
    EXPECT_EQ(rig.suggestions.size(), 1u);
    EXPECT_TRUE(rig.shown.empty());
    EXPECT_EQ(FilesIn(card.path()), std::vector<std::string>{"R260812_083000fn.mp4"});
}

// Files of this process may grow to limit bytes; a write beyond fails
// (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Ignored before the limit is lowered, since the signal's default action ends the process.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again and the destructor would fail to restore the old state.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so the signal is never live while the low limit
        // holds.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, at the end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST(TrackExport, AFailedWriteKeepsTheFileThatWasThere) {
    TempDir card, out;
    ExportRig rig;
    rig.selected = {WriteRecording(card, "R260812_083000fn.mp4",
                                   {RmcSentence('A', 35.5, 139.25, 10), RmcSentence('A', 35.51, 139.26, 12)})};
    rig.target = out / "drive.gpx";
    WriteBytes(*rig.target, BytesOf("the track saved last week\n"));
    {
        // The limit holds for the whole process, so it is confined to the run itself; the checks
        // follow once it is lifted.
        const FileSizeLimit limit(64);  // the new document is far longer
        EXPECT_EQ(rig.Run(), TrackExportStatus::kWriteFailed);
    }
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.shown[0].message, ids::kStrGpxSaveFailed);
    EXPECT_FALSE(rig.shown[0].reason.empty());
    // The old text must survive whole, so the target cannot be truncated before the new document
    // is completely written.
    EXPECT_EQ(TextOf(*rig.target), "the track saved last week\n");
    EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"drive.gpx"}) << "no temporary file is left";

    // A folder that is not there: a box, no file.
    rig.shown.clear();
    // The folder gone is never created, so this run fails for want of a place to write, not for
    // size.
    rig.target = out / "gone" / "drive.gpx";
    EXPECT_EQ(rig.Run(), TrackExportStatus::kWriteFailed);
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.shown[0].message, ids::kStrGpxSaveFailed);
}

}  // namespace
}  // namespace lkv::test
