// SPDX-License-Identifier: GPL-3.0-or-later
// The trip's moments in the running program: an event's mark on the position
// slider, Ctrl+Right landing two seconds before it, and a clip saved from the
// dialog that ffprobe and gpsbabel read.

#include <gtest/gtest.h>

#include <QImage>

#include <regex>
#include <set>

#include "tests/program/PlayerRun.h"
#include "tests/program/ScreenChecks.h"
#include "tests/support/Process.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const QRect kPositionTrack(5, 606, 990, 20);  // the position slider's row, frame coordinates
constexpr QRgb kEventMark = qRgb(0xFF, 0x3B, 0x30);

std::string Tool(const std::vector<std::string>& argv) {
    const ProcessResult r = RunProcess(argv, {.output = Stream::Capture, .errors = Stream::Capture});
    EXPECT_TRUE(r.Succeeded()) << argv[0] << ": " << r.errors;
    return r.output;
}

class MomentsScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_.Start(1920, 1080, false)) << desktop_.Error();
        ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card_.path().string()}, {.output = Stream::Discard}).Succeeded());
        run_ = std::make_unique<PlayerRun>(desktop_);
        ASSERT_TRUE(run_->Start({card_.path().string()}, {"LKV_MAP_ONLINE=0"}));
        ASSERT_TRUE(run_->SetPasswordAndWaitForFrame()) << run_->Errors();
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto f = run_->Frame();
                if (!f || f->geometry.size() != QSize(1000, 698)) return false;
                frame_ = *f;
                return run_->Windows().size() == 4;
            },
            kWindowWait));
        for (const TopLevel& t : run_->Windows()) mainWindows_.insert(t.window);
        ASSERT_TRUE(WaitUntil([&] { return Logged("moments: trip of 8 recordings"); }, kWindowWait)) << run_->Errors();
    }

    bool Logged(const std::string& text) { return run_->Errors().find(text) != std::string::npos; }
    QImage Track() { return desktop_.x().Grab(kPositionTrack.translated(frame_.geometry.topLeft())); }
    bool Key(const std::string& key) { return desktop_.Xdotool({"key", key}); }
    std::optional<TopLevel> WaitForDialog() { return run_->WaitForWindowBeside(mainWindows_); }
    // The file dialog may follow at once: wait for this window itself to go.
    bool DialogGone(const TopLevel& dialog) {
        return WaitUntil(
            [&] {
                for (const TopLevel& t : run_->Windows())
                    if (t.window == dialog.window) return false;
                return true;
            },
            kWindowWait);
    }

    Desktop desktop_;
    TempDir card_;
    TempDir out_;
    std::unique_ptr<PlayerRun> run_;
    TopLevel frame_;
    std::set<xcb_window_t> mainWindows_;
};

TEST_F(MomentsScenario, AnEventIsMarkedJumpedToAndKeptAsAClip) {
    // The first recording has no event: no mark on its slider.
    EXPECT_FALSE(HasColour(Track(), kEventMark, 30));
    ASSERT_TRUE(desktop_.Focus(frame_.window));
    ASSERT_TRUE(Key("ctrl+Right"));
    ASSERT_TRUE(WaitUntil([&] { return Logged("moments: jump to r260812_083050fe.mp4 at 2.2"); }, kWindowWait))
        << run_->Errors();
    ASSERT_TRUE(WaitUntil([&] { return HasColour(Track(), kEventMark, 30); }, kWindowWait))
        << "no event mark on the slider";
    Track().save(QString::fromStdString((ArtefactFolder() / "moments-event-mark.png").string()));

    // C: the clip dialog, accepted as it opens (10 s around the moment), then
    // the file dialog.
    ASSERT_TRUE(desktop_.Focus(frame_.window));
    ASSERT_TRUE(Key("c"));
    const auto clipDialog = WaitForDialog();
    ASSERT_TRUE(clipDialog) << "no clip dialog";
    desktop_.x().Grab(clipDialog->geometry).save(QString::fromStdString((ArtefactFolder() / "moments-clip-dialog.png").string()));
    ASSERT_TRUE(desktop_.Focus(clipDialog->window));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(DialogGone(*clipDialog));
    const auto files = WaitForDialog();
    ASSERT_TRUE(files) << "no file dialog";
    const fs::path clip = out_ / "R260812_083043fn.mp4";
    ASSERT_TRUE(desktop_.Focus(files->window));
    Key("ctrl+a");
    desktop_.Xdotool({"type", "--delay", "10", clip.string()});
    Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return Logged("moments: clip " + clip.string()); }, 60s)) << run_->Errors();

    const std::smatch stretch = [&] {
        std::smatch m;
        static const std::regex line(R"(moments: clip \S+ from ([0-9.]+) to ([0-9.]+) starts ([0-9.]+) status 0)");
        const std::string errors = run_->Errors();
        EXPECT_TRUE(std::regex_search(errors, m, line)) << errors;
        return m;
    }();
    ASSERT_EQ(stretch.size(), 4u);
    const double from = std::stod(stretch[1]), to = std::stod(stretch[2]), start = std::stod(stretch[3]);
    EXPECT_NEAR(to - from, 20, 0.01);
    EXPECT_LE(start, from + 1e-6);
    EXPECT_GT(start, from - 1.01);  // the key frame at or before the start: one a second

    const auto probe = [](const fs::path& file) {
        return Tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                     "stream=codec_name,width,height", "-of", "csv=p=0", file.string()});
    };
    EXPECT_EQ(probe(clip), probe(card_ / "Event" / "R260812_083050fe.mp4"));
    const double seconds = std::stod(Tool({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                           "csv=p=0", clip.string()}));
    EXPECT_NEAR(seconds, to - start, 0.15);
    const std::string track = Tool({"gpsbabel", "-i", "gpx", "-f", (out_ / "R260812_083043fn.gpx").string(), "-o",
                                    "csv", "-F", "-"});
    EXPECT_GE(std::count(track.begin(), track.end(), '\n'), 10) << track;
}

// The playlist marks, once the card is listed, the rows whose recording holds
// an event: as many as lkv-inspect finds recordings with events.
TEST_F(MomentsScenario, ThePlaylistMarksTheRecordingsThatHoldAnEvent) {
    int withEvents = 0, recordings = 0;
    for (const auto& entry : fs::recursive_directory_iterator(card_.path())) {
        if (const auto ext = entry.path().extension(); ext != ".mp4" && ext != ".mov") continue;
        const ProcessResult r = RunProcess({LKV_INSPECT_PROGRAM, "events", entry.path().string()},
                                           {.output = Stream::Capture, .errors = Stream::Discard});
        if (!r.Succeeded()) continue;  // not a recording the catalogue lists either
        ++recordings;
        if (r.output.find("\"seconds\"") != std::string::npos) ++withEvents;
    }
    ASSERT_GT(withEvents, 0) << "the demo card holds an event";
    const std::regex line(R"(playlist: event marks known, (\d+) of (\d+) rows marked)");
    std::string errors;  // outlives the match, which points into it
    std::smatch m;
    ASSERT_TRUE(WaitUntil(
        [&] {
            errors = run_->Errors();
            return std::regex_search(errors, m, line);
        },
        kWindowWait))
        << run_->Errors();
    EXPECT_EQ(std::stoi(m[1]), withEvents);
    EXPECT_LE(std::stoi(m[2]), recordings);
    desktop_.x().Grab(QRect(0, 0, 1920, 1080))
        .save(QString::fromStdString((ArtefactFolder() / "playlist-event-marks.png").string()));
}

}  // namespace
}  // namespace lkv::test
