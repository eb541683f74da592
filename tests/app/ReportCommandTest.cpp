// SPDX-License-Identifier: GPL-3.0-or-later
// The accident report command's steps against fakes: the order the user sees
// them in, where the command stops, and that the window stays busy exactly
// while the writer runs, whatever it returns.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "app/view/report/ReportCommand.h"

namespace lkv {
namespace {

// Runs the report command with every step replaced by a function that writes a line to a log, then
// compares the whole log with the expected one, so a missing, extra or misplaced step fails. The
// writer is the one step that does not finish by itself: it stores the completion callback, and
// the test calls it after the command has returned, as a writer working in the background would.
// Each Case sets the user's answers and the writer's result. Separate tests cover how the target's
// name is completed and when replacing a file is asked about.
struct Case {
    const char* name;
    bool recording;
    std::optional<std::filesystem::path> chosen;
    ReportResult result;
    std::vector<std::string> expected;  // the steps, in order; "|" marks where the writer ends
    bool opens = true;                  // an application takes the saved file
    bool replace = true;                // the answer when asked to replace
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ReportCommandSteps_ : public ::testing::TestWithParam<Case> {
  protected:
    // The functions take a copy of the case but point back to the fixture for the log, the busy
    // flag and the callback, so they may be called only while the fixture lives.
    ReportCommandSteps Steps() {
        const Case& c = GetParam();
        ReportCommandSteps steps;
        steps.hasRecording = [this, c] {
            log.push_back("has-recording");
            return c.recording;
        };
        steps.showNoRecording = [this] { log.push_back("box-227"); };
        steps.leaveFullScreen = [this] { log.push_back("leave-full-screen"); };
        steps.pause = [this] { log.push_back("pause"); };
        steps.capture = [this] {
            log.push_back("capture");
            ReportPicture picture;
            // Two bytes and a known size, so that "670x495 2" in the request line proves the
            // captured picture arrived there whole.
            picture.encoded = {std::byte{1}, std::byte{2}};
            picture.widthPx = 670;
            picture.heightPx = 495;
            return picture;
        };
        steps.chooseTarget = [this, c] {
            log.push_back("dialog");
            return c.chosen;
        };
        steps.request = [this](std::filesystem::path target, ReportPicture picture) {
            log.push_back("request " + target.string() + " " + std::to_string(picture.widthPx) + "x" +
                          std::to_string(picture.heightPx) + " " + std::to_string(picture.encoded.size()));
            ReportRequest request;
            request.target = target;
            request.picture = std::move(picture);
            return request;
        };
        steps.setBusy = [this](bool busy) {
            log.push_back(busy ? "busy" : "idle");
            this->busy = busy;
        };
        steps.write = [this](ReportRequest request, std::function<void(const ReportResult&)> done) {
            log.push_back("write " + request.target.string());
            // Kept and not called, which leaves the writer running from the command's point of
            // view. It stays empty in the cases that stop before writing.
            pending = std::move(done);
        };
        steps.showMessage = [this](const std::string& text) {
            // The suffix appears only if a box comes up before the window is idle. No expected log
            // contains it, so such an order fails the comparison.
            log.push_back("box " + text + (busy ? " while busy" : ""));
        };
        steps.openSaved = [this, c](const std::filesystem::path& saved) {
            log.push_back("open " + saved.string());
            return c.opens;
        };
        steps.confirmSaved = [this](const std::filesystem::path& saved, bool opened) {
            log.push_back("saved-box " + saved.string() + (opened ? " opened" : " not opened") +
                          (busy ? " while busy" : ""));
        };
        steps.showProblem = [this](const ReportProblem& problem, const std::filesystem::path& target) {
            log.push_back("problem-box " + std::to_string(problem.text) + " " + std::to_string(problem.error) + " " +
                          target.string() + (busy ? " while busy" : ""));
        };
        steps.confirmReplace = [this, c](const std::filesystem::path& target) {
            log.push_back("replace? " + target.string());
            return c.replace;
        };
        return steps;
    }

    std::vector<std::string> log;
    bool busy = false;
    std::function<void(const ReportResult&)> pending;
};

// Without messages or an error number the result carries only its outcome, as for a plain Saved.
ReportResult Result(ReportOutcome outcome, std::vector<std::string> messages = {}, int error = 0) {
    ReportResult result;
    result.outcome = outcome;
    result.messages = std::move(messages);
    result.error = error;
    return result;
}

// Shared by the cases that reach the writer with the name /r/Accidents_report.xls. "busy" stands
// before "request", so the window is already blocked while the request is put together.
const std::vector<std::string> kUpToWriter = {"has-recording",
                                              "leave-full-screen",
                                              "pause",
                                              "capture",
                                              "dialog",
                                              "busy",
                                              "request /r/Accidents_report.xls 670x495 2",
                                              "write /r/Accidents_report.xls"};

// Takes the first list by value, so the shared kUpToWriter stays unchanged. Then(kUpToWriter,
// {"idle"}) gives its eight steps, "|" and "idle".
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.push_back("|");
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST_P(ReportCommandSteps_, RunInOrderAndEndIdle) {
    const Case& c = GetParam();
    // The steps are a temporary that is gone after this line, so the stored callback must itself
    // hold whatever it still calls.
    const ReportCommandStart start = RunReportCommand(Steps());
    // Tells the cases that reached the writer from those that stopped earlier; for the latter only
    // the log and the idle state are checked.
    if (pending) {
        // The command has returned; the window stays busy until the writer ends.
        EXPECT_EQ(start, ReportCommandStart::Writing);
        EXPECT_TRUE(busy);
        log.push_back("|");
        // Runs the command's ending at once, so its lines land after "|".
        pending(c.result);
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(busy);
}

// Cancelled has no chosen path, while EmptyName has one that is empty; both must stop after the
// dialog without turning busy. In the failing cases the writer's own messages come first, in their
// order, and then a problem box where one is due: a failed save gives "box first", "box second"
// and the store-failed text with error 0, while a read-only folder gives text 0 with EROFS.
// OfficeFailed shows its message and no problem box.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCommandSteps_,
    ::testing::Values(
        Case{"NoRecording", false, std::nullopt, {}, {"has-recording", "box-227"}},
        Case{"Cancelled", true, std::nullopt, {}, {"has-recording", "leave-full-screen", "pause", "capture", "dialog"}},
        Case{"EmptyName",
             true,
             std::filesystem::path(),
             {},
             {"has-recording", "leave-full-screen", "pause", "capture", "dialog"}},
        // Opened, then the user is told where it went.
        Case{"Saved", true, "/r/Accidents_report.xls", Result(ReportOutcome::Saved),
             Then(kUpToWriter,
                  {"idle", "open /r/Accidents_report.xls", "saved-box /r/Accidents_report.xls opened"})},
        Case{"SavedNothingOpensIt", true, "/r/Accidents_report.xls", Result(ReportOutcome::Saved),
             Then(kUpToWriter,
                  {"idle", "open /r/Accidents_report.xls", "saved-box /r/Accidents_report.xls not opened"}),
             false},
        // The office's boxes come after the window is usable again, and
        // nothing is opened.
        Case{"OfficeFailed", true, "/r/Accidents_report.xls",
             Result(ReportOutcome::OfficeFailed, {"Cannot obtain CLSID from ProgID"}),
             Then(kUpToWriter, {"idle", "box Cannot obtain CLSID from ProgID"})},
        Case{"SaveFailedTwoBoxesThenWhatFailed", true, "/r/Accidents_report.xls",
             Result(ReportOutcome::SaveFailed, {"first", "second"}),
             Then(kUpToWriter, {"idle", "box first", "box second",
                                "problem-box " + std::to_string(ids::kStrReportStoreFailed) +
                                    " 0 /r/Accidents_report.xls"})},
        Case{"ReadOnlyFolder", true, "/r/Accidents_report.xls",
             Result(ReportOutcome::FolderUnwritable, {}, EROFS),
             Then(kUpToWriter, {"idle", "problem-box 0 " + std::to_string(EROFS) + " /r/Accidents_report.xls"})},
        Case{"FormMissing", true, "/r/Accidents_report.xls", Result(ReportOutcome::TemplateMissing),
             Then(kUpToWriter, {"idle", "problem-box " + std::to_string(ids::kStrReportFormMissing) +
                                            " 0 /r/Accidents_report.xls"})},
        // A name in other letters keeps them; another extension gets ".xls".
        Case{"UpperCaseExtensionKept", true, "/r/Accidents_report.XLS", Result(ReportOutcome::Saved),
             {"has-recording", "leave-full-screen", "pause", "capture", "dialog", "busy",
              "request /r/Accidents_report.XLS 670x495 2", "write /r/Accidents_report.XLS", "|", "idle",
              "open /r/Accidents_report.XLS", "saved-box /r/Accidents_report.XLS opened"}},
        Case{"OtherExtensionGetsXls", true, "/r/report.ods", Result(ReportOutcome::Saved),
             {"has-recording", "leave-full-screen", "pause", "capture", "dialog", "busy",
              "request /r/report.ods.xls 670x495 2", "write /r/report.ods.xls", "|", "idle",
              "open /r/report.ods.xls", "saved-box /r/report.ods.xls opened"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name the dialog did not ask about: when ".xls" was added and that file
// is there, the user is asked before it is replaced.
TEST(ReportCommandTarget, AddedExtensionOverAnExistingFileIsAskedAbout) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lkv-report-target-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // command looks for it.
    std::ofstream(folder / "report.ods.xls") << "earlier";
    for (const bool answer : {false, true}) {
        std::vector<std::string> asked;
        bool wrote = false;
        // Only the steps this path calls are set. The writer below never reports back, so the
        // steps of the ending are not reached and may stay empty.
        ReportCommandSteps steps;
        steps.hasRecording = [] { return true; };
        steps.leaveFullScreen = steps.pause = [] {};
        steps.capture = [] { return ReportPicture{}; };
        // The user picks report.ods, which does not exist; the clash arises only once ".xls" is
        // added and the name becomes that of the earlier file.
        steps.chooseTarget = [&] { return std::optional(folder / "report.ods"); };
        steps.confirmReplace = [&](const std::filesystem::path& target) {
            asked.push_back(target.string());
            return answer;
        };
        steps.request = [](std::filesystem::path target, ReportPicture) {
            ReportRequest request;
            request.target = std::move(target);
            return request;
        };
        steps.setBusy = [](bool) {};
        steps.write = [&](ReportRequest, std::function<void(const ReportResult&)>) { wrote = true; };
        const ReportCommandStart start = RunReportCommand(steps);
        // Exactly one question per run, and it names the completed path, not the one picked.
        EXPECT_EQ(asked, std::vector<std::string>{(folder / "report.ods.xls").string()});
        EXPECT_EQ(wrote, answer);
        // Refusing counts as cancelling: nothing is written. Agreeing goes on to the writer.
        EXPECT_EQ(start, answer ? ReportCommandStart::Writing : ReportCommandStart::Cancelled);
    }
    // Reached even when a check above fails, since EXPECT does not leave the test.
    std::filesystem::remove_all(folder);
}

TEST(ReportCommandTarget, XlsInAnyLetterCaseStaysOtherNamesGetIt) {
    // Only the last extension counts, so a.xls.txt still gets ".xls". A name that is nothing but
    // ".xls" has no extension in std::filesystem's terms, as a leading dot belongs to the stem,
    // and becomes ".xls.xls".
    const std::pair<const char*, const char*> cases[] = {
        {"/r/a.xls", "/r/a.xls"},     {"/r/a.XLS", "/r/a.XLS"},         {"/r/a.Xls", "/r/a.Xls"},
        {"/r/a.ods", "/r/a.ods.xls"}, {"/r/a.xlsx", "/r/a.xlsx.xls"},   {"/r/a", "/r/a.xls"},
        {"/r/.xls", "/r/.xls.xls"},   {"/r/a.xls.txt", "/r/a.xls.txt.xls"},
    };
    for (const auto& [chosen, target] : cases) EXPECT_EQ(ReportTargetFor(chosen), target) << chosen;
}

}  // namespace
}  // namespace lkv
