// The playlist's GPX export against camera files written for the test: what
// is asked, what is written and read back by gpsbabel, and that a failed
// export loses nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "app/view/playlist/GpxExportCommand.h"
#include "tests/support/BoxWriter.h"
#include "tests/support/CameraFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace lkv::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole export on real files in temporary folders, with only the selection, the file
// dialog and the error box replaced by lambdas. WriteRecording makes the input, ExportRig runs the
// command and records what it suggested and showed, and the tests then look at the status, the
// folder and the text of the result. One test has gpsbabel parse the output, so the document is
// judged by an independent reader. Another lowers the process's file size limit to make a write
// fail midway.
struct Shown {
    ids::StringId message;
    std::string reason;
};

// The export with a dialog that answers target (nothing: cancelled), and
// what it was asked and showed.
struct ExportRig {
    std::vector<fs::path> selected;
    std::optional<fs::path> target;
    std::vector<fs::path> suggestions;
    std::vector<Shown> shown;

    // The lambdas hold this and are used only during the call. Suggestions and shown errors pile
    // up over repeated runs, so a test that runs twice has to clear them or count both. An empty
    // result means the dialog was cancelled.
    std::optional<GpxExportStatus> Run() {
        GpxExportIo io;
        io.selectedRecordings = [this] { return selected; };
        io.chooseTarget = [this](const fs::path& suggested) {
            suggestions.push_back(suggested);
            return target;
        };
        io.showError = [this](ids::StringId message, const std::string& reason) { shown.push_back({message, reason}); };
        return RunGpxExport(io);
    }
};

// The sentences are stored in the order given. An empty list still makes a camera file, one
// without any fix.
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
    // A directory is listed in no particular order, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TextOf(const fs::path& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

mode_t CurrentUmaskForTest() {
    // The mask can only be read by setting it, so it is zero for a moment and put back at once. It
    // belongs to the whole process: a file created by another thread in between would miss the
    // mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(GpxExport, TheSelectedRowsTracksAreWrittenAsGpsbabelReadsThem) {
    TempDir card, out;
    ExportRig rig;
    rig.selected = {
        WriteRecording(
            card, "R260812_083000fn.mp4",
            {RmcSentence('A', 35.5, 139.25, 10), RmcSentence('V', 1, 1, 0), RmcSentence('A', 35.51, 139.26, 12)}),
        WriteRecording(card, "R260812_083010fn.mp4", {RmcSentence('A', -33.875, -70.5, 3)}),
    };
    rig.target = out / "drive.gpx";
    EXPECT_EQ(rig.Run(), GpxExportStatus::kWritten);
    EXPECT_TRUE(rig.shown.empty());
    // The suggestion is the first selected recording's name with the extension changed, and has no
    // folder.
    EXPECT_EQ(rig.suggestions, std::vector<fs::path>{"R260812_083000fn.gpx"});
    EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"drive.gpx"}) << "no temporary file is left";
    // With a mask of 022, for example, 0666 becomes 0644. A file left with the owner-only mode
    // usual for temporary files would fail here.
    EXPECT_EQ(fs::status(*rig.target).permissions(), fs::perms(0666 & ~CurrentUmaskForTest()))
        << "an exported document is the user's to share, not a private settings file";
    // Saved over again, it keeps the mode the user gave it.
    fs::permissions(*rig.target, fs::perms(0640));
    EXPECT_EQ(rig.Run(), GpxExportStatus::kWritten);
    EXPECT_EQ(fs::status(*rig.target).permissions(), fs::perms(0640));

    const std::string gpx = TextOf(*rig.target);
    EXPECT_NE(gpx.find("<gpx version=\"1.1\""), std::string::npos);
    EXPECT_NE(gpx.find("<name>R260812_083010fn.mp4</name>"), std::string::npos);
    // The valid fix at 35.51 is the third sentence of the recording that starts at 08:30:00, so it
    // falls two seconds in. The void sentence before it still takes up its second.
    EXPECT_NE(gpx.find("<time>2026-08-12T08:30:02</time>"), std::string::npos) << "the fix's second in its file";

    ProcessOptions capture;
    capture.output = Stream::Capture;
    capture.errors = Stream::Capture;
    // The lone dash sends gpsbabel's csv to standard output, where the capture picks it up.
    const ProcessResult babel =
        RunProcess({"gpsbabel", "-i", "gpx", "-f", rig.target->string(), "-o", "csv", "-F", "-"}, capture);
    ASSERT_TRUE(babel.started) << "gpsbabel is missing (scripts/install-deps installs it)";
    ASSERT_TRUE(babel.Succeeded()) << babel.errors;
    std::vector<std::pair<double, double>> points;
    std::istringstream lines(babel.output);
    for (std::string line; std::getline(lines, line);) {
        double lat = 0, lon = 0;
        char comma = 0;
        std::istringstream fields(line);
        // Reading a char skips blanks, so the comma is found with or without spaces around it.
        ASSERT_TRUE(fields >> lat >> comma >> lon) << line;
        points.emplace_back(lat, lon);
    }
    // The camera holds the last fix through a void one.
    const std::vector<std::pair<double, double>> expected{
        {35.5, 139.25}, {35.5, 139.25}, {35.51, 139.26}, {-33.875, -70.5}};
    // Has to stop the test on a mismatch, because the loop below indexes points by the length of
    // expected.
    ASSERT_EQ(points.size(), expected.size()) << babel.output;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(points[i].first, expected[i].first, 1e-5) << i;
        EXPECT_NEAR(points[i].second, expected[i].second, 1e-5) << i;
    }
}

TEST(GpxExport, NothingToExportAsksForNoFile) {
    TempDir card;
    // An empty selection, and one whose files hold only a void fix or none at all. A void sentence
    // repeats an earlier fix, and here there is none before it to repeat.
    const std::vector<std::vector<fs::path>> selections{
        {},
        {WriteRecording(card, "R260812_083000fn.mp4", {RmcSentence('V', 35.5, 139.25, 0)}),
         WriteRecording(card, "R260812_083010fn.mp4", {})},
    };
    for (const auto& selection : selections) {
        SCOPED_TRACE(testing::Message() << selection.size() << " selected");
        ExportRig rig;
        rig.selected = selection;
        // The dialog would answer with a real path, so an export that went on by mistake would
        // leave a file to be found.
        rig.target = card / "never.gpx";
        EXPECT_EQ(rig.Run(), GpxExportStatus::kNoTrack);
        ASSERT_EQ(rig.shown.size(), 1u);
        EXPECT_EQ(rig.shown[0].message, ids::kStrGpxNoTrack);
        EXPECT_TRUE(rig.suggestions.empty());
        EXPECT_FALSE(fs::exists(card / "never.gpx"));
    }
}

TEST(GpxExport, AnUnreadableRecordingIsNamedAndNothingIsAsked) {
    TempDir card;
    ExportRig rig;
    // The readable recording comes first and has a valid fix, which shows that one unreadable file
    // stops the export as a whole instead of being left out.
    rig.selected = {WriteRecording(card, "R260812_083000fn.mp4", {RmcSentence('A', 35.5, 139.25, 10)}),
                    card / "R260812_083010fn.mp4"};  // gone from the card since it was listed
    rig.target = card / "never.gpx";
    EXPECT_EQ(rig.Run(), GpxExportStatus::kUnreadable);
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.shown[0].message, ids::kStrGpxSaveFailed);
    EXPECT_NE(rig.shown[0].reason.find("R260812_083010fn.mp4"), std::string::npos) << rig.shown[0].reason;
    EXPECT_TRUE(rig.suggestions.empty());
    EXPECT_FALSE(fs::exists(card / "never.gpx"));
}

TEST(GpxExport, ACancelledDialogWritesNothing) {
    TempDir card;
    ExportRig rig;
    rig.selected = {WriteRecording(card, "R260812_083000fn.mp4", {RmcSentence('A', 35.5, 139.25, 10)})};
    // The target was never set, so the dialog answers nothing. It was still asked once, because
    // the recording has a track.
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
        // The signal is ignored before the limit drops, since its default action would end the
        // test process at the first write that is too long.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, but could not restore a lowered hard limit.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler does, so the default action is never in force
        // together with the lowered limit.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps after another guard
    // had changed them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST(GpxExport, AFailedWriteKeepsTheFileThatWasThere) {
    TempDir card, out;
    ExportRig rig;
    rig.selected = {WriteRecording(card, "R260812_083000fn.mp4",
                                   {RmcSentence('A', 35.5, 139.25, 10), RmcSentence('A', 35.51, 139.26, 12)})};
    rig.target = out / "drive.gpx";
    WriteBytes(*rig.target, BytesOf("the track saved last week\n"));
    {
        // The guard covers the export alone. The old file is written before it, and the checks
        // below run under the normal limit.
        const FileSizeLimit limit(64);  // the new document is far longer
        EXPECT_EQ(rig.Run(), GpxExportStatus::kWriteFailed);
    }
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.shown[0].message, ids::kStrGpxSaveFailed);
    EXPECT_FALSE(rig.shown[0].reason.empty());
    EXPECT_EQ(TextOf(*rig.target), "the track saved last week\n");
    EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"drive.gpx"}) << "no temporary file is left";

    // A folder that is not there: a box, no file.
    rig.shown.clear();
    rig.target = out / "gone" / "drive.gpx";
    // The missing folder is reported as a failed write and is not created for the user.
    EXPECT_EQ(rig.Run(), GpxExportStatus::kWriteFailed);
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.shown[0].message, ids::kStrGpxSaveFailed);
}

}  // namespace
}  // namespace lkv::test
