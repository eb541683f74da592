// The accident report command's steps against fakes: the order the user sees
// them in, where the command stops, and that the window stays busy exactly
// while the writer runs, whatever it returns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/view/report/ReportCommand.h"

namespace lkv {
namespace {

struct Case {
    const char* name;
    bool recording;
    std::optional<std::filesystem::path> chosen;
    ReportResult result;
    std::vector<std::string> expected;  // the steps, in order; "|" marks where the writer ends
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ReportCommandSteps_ : public ::testing::TestWithParam<Case> {
  protected:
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
            pending = std::move(done);
        };
        steps.showMessage = [this](const std::string& text) {
            log.push_back("box " + text + (busy ? " while busy" : ""));
        };
        steps.openSaved = [this](const std::filesystem::path& saved) { log.push_back("open " + saved.string()); };
        return steps;
    }

    std::vector<std::string> log;
    bool busy = false;
    std::function<void(const ReportResult&)> pending;
};

ReportResult Result(ReportOutcome outcome, std::vector<std::string> messages = {}) {
    ReportResult result;
    result.outcome = outcome;
    result.messages = std::move(messages);
    return result;
}

const std::vector<std::string> kUpToWriter = {"has-recording",
                                              "leave-full-screen",
                                              "pause",
                                              "capture",
                                              "dialog",
                                              "busy",
                                              "request /r/Accidents_report.xls 670x495 2",
                                              "write /r/Accidents_report.xls"};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.push_back("|");
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST_P(ReportCommandSteps_, RunInOrderAndEndIdle) {
    const Case& c = GetParam();
    const ReportCommandStart start = RunReportCommand(Steps());
    if (pending) {
        // The command has returned; the window stays busy until the writer ends.
        EXPECT_EQ(start, ReportCommandStart::Writing);
        EXPECT_TRUE(busy);
        log.push_back("|");
        pending(c.result);
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(busy);
}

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
        Case{"Saved", true, "/r/Accidents_report.xls", Result(ReportOutcome::Saved),
             Then(kUpToWriter, {"idle", "open /r/Accidents_report.xls"})},
        // The office's boxes come after the window is usable again, and
        // nothing is opened.
        Case{"OfficeFailed", true, "/r/Accidents_report.xls",
             Result(ReportOutcome::OfficeFailed, {"Cannot obtain CLSID from ProgID"}),
             Then(kUpToWriter, {"idle", "box Cannot obtain CLSID from ProgID"})},
        Case{"SaveFailedTwoBoxes", true, "/r/Accidents_report.xls",
             Result(ReportOutcome::SaveFailed, {"first", "second"}),
             Then(kUpToWriter, {"idle", "box first", "box second"})},
        Case{"WrongExtensionSilent", true, "/r/Accidents_report.xls", Result(ReportOutcome::WrongExtension),
             Then(kUpToWriter, {"idle"})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv
