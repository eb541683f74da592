// SPDX-License-Identifier: GPL-3.0-or-later
// The report written by the real office, read back by independent readers.

#include "ProcFile.h"
#include "ReportDoubles.h"
#include "tools/report/AccidentReport.h"
#include "tools/report/EngineLoader.h"
#include "tools/report/ReportPictureFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedLookup;
using testing::ValidFix;

// Drives WriteAccidentReport against a real spreadsheet office and judges the result from outside:
// a reader script dumps the saved workbooks, and /proc shows which office processes remain. The
// OfficeReport tests borrow one engine that the suite starts, so each must leave it running for
// the next. The OfficeColdReport tests borrow none and leave starting and ending the office to the
// report. OfficeLost starts a private engine and signals its whole process group from inside the
// address lookup. Expected outcomes pair a result code with the messages shown and with the
// presence or absence of the target file.
const std::filesystem::path kBin = LKV_TEST_BIN_DIR;
// Fixed so the expected cells are known: AQ2, AU2 and AX2 get 2026, 12 and 22, and a report
// without a recording name falls back to 2026-12-22 and 08:05:09.
constexpr LocalDateTime kNow{2026, 12, 22, 8, 5, 9};

// Gives two lowercase digits per byte, so "22" becomes "3232". Text with spaces or UTF-8 then
// stays one word on the reader's line. Empty text becomes "-" because stream extraction cannot
// yield an empty word.
std::string Hex(const std::string& text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned matters for UTF-8: byte 0xE6 must index digits 14 and 6, while a signed char would
    // give a negative index.
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// What read_report.py printed: "CELL file cell kind hex" and "PICTURE file ...".
struct ReadBack {
    std::map<std::string, std::pair<std::string, std::string>> cells;  // "file cell" -> kind, hex
    std::map<std::string, std::vector<std::string>> pictures;          // file -> fields
    // Each PAGES line replaces the one before, so this holds the last one read.
    std::vector<std::string> pages;                                    // file, count, width, height
};

// Builds one shell command for all files and sorts its output lines by their first word. If the
// pipe cannot be opened the result is empty, which the caller notices as missing pages and cells.
// Paths are put in single quotes, so they may hold spaces but no single quote.
ReadBack ReadReports(const std::vector<std::filesystem::path>& files) {
    std::string command = std::string(LKV_TEST_PYTHON) + " " + LKV_TEST_READER + " " + LKV_TEST_SOFFICE;
    for (const auto& f : files) command += " '" + f.string() + "'";
    ReadBack back;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return back;
    // A line has to fit in 4095 characters including its newline; the rest of a longer one would
    // be parsed as a line of its own.
    std::array<char, 4096> line{};
    while (fgets(line.data(), line.size(), pipe)) {
        std::istringstream words(line.data());
        std::string tag, file;
        words >> tag >> file;
        if (tag == "CELL") {
            std::string cell, kind, hex;
            words >> cell >> kind >> hex;
            // The key is the file and cell words joined by one space, such as "full.xls H12".
            // Lookups have to build it the same way, and file names must hold no spaces.
            back.cells[file + " " + cell] = {kind, hex};
        } else if (tag == "PICTURE") {
            std::vector<std::string> fields;
            for (std::string w; words >> w;) fields.push_back(w);
            back.pictures[file] = fields;
        } else if (tag == "PAGES") {
            back.pages = {file};
            for (std::string w; words >> w;) back.pages.push_back(w);
        }
    }
    pclose(pipe);
    return back;
}

// State letter and process group from a /proc/.../stat text; false when unreadable.
bool ReadStat(const std::filesystem::path& statFile, char& state, int& group) {
    const std::string stat = test::ReadProcFile(statFile);
    // The command name sits in parentheses and may itself hold spaces or ')', so fields are
    // counted from the last one. "812 (a) b) S 1 800" gives state S, parent 1 and group 800.
    const std::size_t end = stat.rfind(')');
    // Text without a ')' counts as unreadable, as does text that ends right after it; end + 2
    // skips the parenthesis and the space.
    if (end == std::string::npos || end + 2 >= stat.size()) return false;
    std::istringstream fields(stat.substr(end + 2));
    int parent = 0;
    return static_cast<bool>(fields >> state >> parent >> group);
}

struct GroupMember {
    std::filesystem::path folder;  // /proc/<pid>
    char state;
};

// The group's members as /proc lists them.
std::vector<GroupMember> GroupMembers(int group) {
    std::vector<GroupMember> members;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Only all-digit names in /proc are processes; the rest are files and folders such as
        // "meminfo" or "self".
        if (entry.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        char state = 0;
        int pgrp = 0;
        // A process can end between the listing and this read. Its stat is then unreadable and it
        // is left out, which is right for a member that is gone.
        if (ReadStat(entry.path() / "stat", state, pgrp) && pgrp == group) members.push_back({entry.path(), state});
    }
    return members;
}

// Members of the process group that still run (zombies wait for init only).
int LiveMembers(int group) {
    int live = 0;
    for (const GroupMember& member : GroupMembers(group))
        if (member.state != 'Z' && member.state != 'X') ++live;
    return live;
}

// A stop signal is only queued when kill returns; a thread running on another
// core goes on until it notices. Waits until every thread of the group is stopped.
bool WaitUntilGroupStopped(int group) {
    // Looks at threads rather than processes, because the stat of a process shows only its main
    // thread's state. Ended threads count as stopped, and so does a group with no members left.
    auto allStopped = [group] {
        bool all = true;
        for (const GroupMember& member : GroupMembers(group)) {
            std::error_code ec;
            // With the error code, a process that has just vanished gives an empty range instead
            // of an exception.
            for (const auto& task : std::filesystem::directory_iterator(member.folder / "task", ec)) {
                char state = 0;
                int pgrp = 0;
                if (ReadStat(task.path() / "stat", state, pgrp) && state != 'T' && state != 'Z' && state != 'X')
                    all = false;
            }
        }
        return all;
    };
    return lkv::test::WaitUntil(allStopped, 20s, 25ms);
}

bool GroupGone(int group) {
    // Zero or less means there is no group to wait for. Counting group 0 could match kernel
    // threads, which never go away, and the wait would run to its end.
    if (group <= 0) return true;
    return lkv::test::WaitUntil([group] { return LiveMembers(group) == 0; }, 20s, 50ms);
}

// Processes whose command line mentions needle (the office's profile folder).
int ProcessesMentioning(const std::string& needle) {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // Arguments in cmdline are separated by NUL bytes, so a needle that spans two arguments
        // must contain a NUL. A zombie's cmdline reads as empty and is not counted.
        const std::string cmdline = test::ReadProcFile(entry.path() / "cmdline");
        if (cmdline.find(needle) != std::string::npos) ++found;
    }
    return found;
}

// Callers pass a temporary folder of their own, so its path in a command line singles out the
// processes of this one office.
OfficeOptions TestOffice(const std::filesystem::path& profileParent) {
    OfficeOptions options;
    options.programFolder = LKV_TEST_OFFICE_DIR;
    options.profileParent = profileParent;
    // Generous for a loaded two-core machine; the watchdog test sets its own.
    options.startDeadline = 180s;
    options.callDeadline = 90s;
    return options;
}

// Several reports share one office; the tests that end an office start their own.
class OfficeReport : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string why;
        // The suite owns the engine through this bare pointer until TearDownTestSuite deletes it.
        // If loading or starting fails, the assertion ends the setup and SetUp skips the tests.
        shared_ = LoadSpreadsheetEngine(DefaultEnginePlugin(), why).release();
        ASSERT_NE(shared_, nullptr) << why;
        EngineError error;
        ASSERT_TRUE(shared_->Start(TestOffice(profiles_.path()), error)) << error.description;
    }
    static void TearDownTestSuite() {
        if (!shared_) return;
        // Asked before Quit and delete, since afterwards there is no engine to ask, and the number
        // is still needed to check that the group has ended.
        const int group = shared_->ProcessGroup();
        EngineError error;
        shared_->Quit(error);
        delete shared_;
        shared_ = nullptr;
        EXPECT_TRUE(GroupGone(group));
    }
    void SetUp() override {
        // Also covers a test that loses the shared office: the ones after it are skipped instead
        // of failing for a reason not their own.
        if (!shared_ || !shared_->Running()) GTEST_SKIP() << "the shared office did not start";
    }

    // Leaves the fix unset, so the address lookup is not asked unless a test adds a valid one.
    ReportRequest Request(const std::filesystem::path& target, std::string recording) const {
        ReportRequest request;
        request.target = target;
        request.recordingName = std::move(recording);
        request.now = kNow;
        request.programFolder = kBin;
        request.picture = GreyPicture();
        return request;
    }
    // The context holds bare pointers, so the lookup must outlive the WriteAccidentReport call it
    // is used for.
    ReportContext Borrowing(AddressLookup* address) const {
        ReportContext context;
        context.automation.borrowed = shared_;
        context.address = address;
        return context;
    }

    static inline SpreadsheetEngine* shared_ = nullptr;
    // Static like the engine, because the office uses its profile through all tests of the suite;
    // out_ is new for each test.
    static inline lkv::test::TempDir profiles_;
    lkv::test::TempDir out_;
};

TEST_F(OfficeReport, WrittenCellsAndPictureReadBack) {
    ScriptedLookup found;
    found.answer = {true, "東京都千代田区丸の内1丁目付近"};
    // A program folder with the form but no address database, looked up
    // through Placefind when the build has it.
    lkv::test::TempDir bare;
    std::filesystem::copy_file(kBin / kReportTemplateName, bare.path() / kReportTemplateName);
    ScriptedLookup scriptedMissing;  // connected stays false
    const std::unique_ptr<AddressLookup> placefind = MakePlacefindLookup();
    // Bare pointer to whichever lookup exists; placefind and scriptedMissing stay in scope until
    // the cases have run.
    AddressLookup* missingDatabase = placefind ? placefind.get() : &scriptedMissing;
    struct Case {
        std::string file;
        std::string recording;
        std::optional<GpsTrackPoint> fix;
        AddressLookup* lookup;
        std::string date, time, address;  // address "" = the form's own empty cell
        std::filesystem::path programFolder = kBin;
    };
    // The same position as the first case but with status 'V', the NMEA mark for an invalid fix.
    // The address must stay blank although the lookup has an answer ready.
    GpsTrackPoint invalid = ValidFix(35, 681236, 'N', 139, 767125, 'E');
    invalid.status = 'V';
    // Date and time come from the recording name: "E160525-133012fe" gives 2016-05-25 and "PM
    // 13時30", with a 24-hour hour and the seconds dropped. "N181231-120059fn" shows that noon
    // counts as PM. An empty name takes the date and time from kNow, this time with seconds.
    const std::vector<Case> cases = {
        {"full.xls", "/card/Event/E160525-133012fe.mp4", ValidFix(35, 681236, 'N', 139, 767125, 'E'), &found,
         "2016-05-25", "PM  13時30", "東京都千代田区丸の内1丁目付近"},
        {"morning.xls", "N170102-090000fn.mov", ValidFix(35, 1, 'N', 139, 1, 'E'), missingDatabase, "2017-01-02",
         "AM  09時00", "", bare.path()},
        {"nofix.xls", "N181231-120059fn.mp4", invalid, &found, "2018-12-31", "PM  12時00", ""},
        {"norecording.xls", "", std::nullopt, &found, "2026-12-22", "08:05:09", ""},
    };
    std::vector<std::filesystem::path> files;
    for (const Case& c : cases) {
        ReportRequest request = Request(out_.path() / c.file, c.recording);
        request.fix = c.fix;
        request.programFolder = c.programFolder;
        const ReportResult result = WriteAccidentReport(request, Borrowing(c.lookup));
        // Stops at the first unsaved report, as the reader below is given all the files together.
        ASSERT_TRUE(result.Saved()) << c.file << " outcome " << static_cast<int>(result.outcome);
        EXPECT_TRUE(result.messages.empty()) << c.file;
        files.push_back(request.target);
    }
    // Three cases share this lookup, but one has an invalid fix and one has none, so only
    // "full.xls" asks. "morning.xls" has a valid fix but uses the other lookup.
    EXPECT_EQ(found.asked.size(), 1u) << "only a valid fix is looked up";

    const ReadBack back = ReadReports(files);
    // The form prints on one landscape A4 page (842 x 595 points).
    EXPECT_EQ(back.pages, (std::vector<std::string>{"full.xls", "1", "842", "595"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // at() throws when the reader did not report the cell, so a missing cell fails the test
        // instead of comparing as empty.
        auto text = [&](const char* cell) { return back.cells.at(c.file + " " + cell); };
        EXPECT_EQ(text("AQ2"), std::make_pair(std::string("text"), Hex("2026")));
        EXPECT_EQ(text("AU2"), std::make_pair(std::string("text"), Hex("12")));
        EXPECT_EQ(text("AX2"), std::make_pair(std::string("text"), Hex("22")));
        EXPECT_EQ(text("H12"), std::make_pair(std::string("text"), Hex(c.date)));
        EXPECT_EQ(text("W12"), std::make_pair(std::string("text"), Hex(c.time)));
        if (c.address.empty())
            EXPECT_EQ(text("H14").first, "blank") << "the form's own cell";
        else
            EXPECT_EQ(text("H14"), std::make_pair(std::string("text"), Hex(c.address)));
        // col, row, colOff, rowOff (C35 is 2, 34), extent in EMU, pixel size of the picture.
        ASSERT_TRUE(back.pictures.count(c.file));
        const std::vector<std::string>& picture = back.pictures.at(c.file);
        // Must hold before the fields are indexed below: four for the anchor, two for the extent,
        // two for the pixel size.
        ASSERT_EQ(picture.size(), 8u);
        EXPECT_EQ(std::vector<std::string>(picture.begin(), picture.begin() + 4),
                  (std::vector<std::string>{"2", "34", "0", "0"}));
        // 9525 EMU per pixel, so 670 x 495 pixels are 6381750 x 4714875 EMU. The tolerance of half
        // a pixel allows for rounding by the office.
        constexpr double kEmuPerPixel = 914400.0 / 96;  // at 96 dpi
        EXPECT_NEAR(std::stod(picture[4]) / kEmuPerPixel, 670, 0.5);
        EXPECT_NEAR(std::stod(picture[5]) / kEmuPerPixel, 495, 0.5);
        EXPECT_EQ(picture[6], "670");
        EXPECT_EQ(picture[7], "495");
    }
}

TEST_F(OfficeReport, UnwritableTargetSavesNothing) {
    ScriptedLookup none;
    // A plain file where the target's folder should be gives ENOTDIR even for root, whom
    // permission bits would not stop.
    const std::filesystem::path blocker = out_.path() / "plain-file";
    std::ofstream(blocker) << "x";
    ReportRequest request = Request(blocker / "report.xls", "N160525-133012fn.mp4");
    const ReportResult result = WriteAccidentReport(request, Borrowing(&none));
    // Found before the office is asked for anything, with its reason.
    EXPECT_EQ(result.outcome, ReportOutcome::FolderUnwritable);
    EXPECT_EQ(result.error, ENOTDIR);
    EXPECT_TRUE(result.messages.empty());
    // Still the single "x" written above, so the failed save did not touch the file in its way.
    EXPECT_EQ(std::filesystem::file_size(blocker), 1u);
    EXPECT_TRUE(shared_->Running()) << "a failed save leaves the office usable";
}

TEST_F(OfficeReport, DamagedFormDoesNotOpen) {
    lkv::test::TempDir program;
    // Begins with the ZIP signature but has no archive behind it. The temporary stream closes at
    // the end of the statement, so the file is complete before the report reads it.
    std::ofstream(program.path() / kReportTemplateName) << "PK\x03\x04 not a workbook at all";
    ScriptedLookup none;
    ReportRequest request = Request(out_.path() / "damaged.xls", "N160525-133012fn.mp4");
    request.programFolder = program.path();
    const ReportResult result = WriteAccidentReport(request, Borrowing(&none));
    EXPECT_EQ(result.outcome, ReportOutcome::OpenFailed);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(request.target));
    EXPECT_TRUE(shared_->Running());
}

TEST_F(OfficeReport, ReplacesAnEarlierReport) {
    ScriptedLookup none;
    const std::filesystem::path target = out_.path() / "again.xls";
    std::ofstream(target) << "old";
    const ReportResult result = WriteAccidentReport(Request(target, "N160525-133012fn.mp4"), Borrowing(&none));
    ASSERT_TRUE(result.Saved());
    // The old content is three bytes long, so a size above 1000 shows that a workbook took its
    // place.
    EXPECT_GT(std::filesystem::file_size(target), 1000u);
    for (const auto& entry : std::filesystem::directory_iterator(out_.path()))
        EXPECT_EQ(entry.path().filename(), "again.xls") << "no staging file is left";
}

// A report of its own office, started and ended as the player does it.
TEST(OfficeColdReport, StartsAndEndsItsOwnOffice) {
    lkv::test::TempDir profiles, out;
    ScriptedLookup none;
    ReportRequest request;
    request.target = out.path() / "cold.xls";
    request.recordingName = "N160525-133012fn.mp4";
    request.now = kNow;
    request.programFolder = kBin;
    request.picture = GreyPicture();
    std::filesystem::path opened;
    ReportContext context;
    context.automation.office = TestOffice(profiles.path());
    context.address = &none;
    // Records the path handed to the callback, to show that the saved report is the file offered
    // for opening.
    context.openSaved = [&](const std::filesystem::path& p) { opened = p; };
    const ReportResult result = WriteAccidentReport(request, context);
    ASSERT_TRUE(result.Saved()) << static_cast<int>(result.outcome);
    EXPECT_EQ(opened, request.target);
    // Checked once and without waiting, so the report has to have ended its office before it
    // returns.
    EXPECT_EQ(ProcessesMentioning(profiles.path().string()), 0) << "no office process outlives the report";
    EXPECT_TRUE(std::filesystem::is_empty(profiles.path())) << "the private profile is removed";
}

TEST(OfficeColdReport, MissingOfficeShowsItsBoxAndSavesNothing) {
    lkv::test::TempDir empty, out;
    ReportRequest request;
    request.target = out.path() / "none.xls";
    request.now = kNow;
    request.programFolder = kBin;
    ReportContext context;
    // An empty folder stands for an office that is not installed. The 10 second limit below
    // requires this to fail promptly.
    context.automation.office.programFolder = empty.path();
    const auto started = std::chrono::steady_clock::now();
    const ReportResult result = WriteAccidentReport(request, context);
    EXPECT_EQ(result.outcome, ReportOutcome::OfficeFailed);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Cannot obtain CLSID from ProgID"});
    EXPECT_FALSE(std::filesystem::exists(request.target));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

// An office that starts but never takes the connection: the start deadline
// ends it and the report shows the start failure.
TEST(OfficeColdReport, OfficeThatNeverAnswersIsEndedAtTheStartDeadline) {
    lkv::test::TempDir fake, profiles, out;
    // The real program folder, but a launcher that only waits.
    for (const auto& entry : std::filesystem::directory_iterator(LKV_TEST_OFFICE_DIR))
        if (entry.path().filename() != "soffice")
            std::filesystem::create_symlink(entry.path(), fake.path() / entry.path().filename());
    // Everything else is linked from the real folder, so only the launcher differs from a working
    // office.
    const std::filesystem::path launcher = fake.path() / "soffice";
    // The script starts one sleep in the background and waits on another, so ending the shell
    // alone would leave both behind. The unusual durations make their command lines easy to tell
    // from other sleeps.
    std::ofstream(launcher) << "#!/bin/sh\nsleep 3171 &\nsleep 3172\n";
    // A newly written file is not executable, and the launcher must be for the office to start at
    // all.
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);

    ReportRequest request;
    request.target = out.path() / "never.xls";
    request.now = kNow;
    request.programFolder = kBin;
    ReportContext context;
    context.automation.office = TestOffice(profiles.path());
    context.automation.office.programFolder = fake.path();
    // Replaces the 180 seconds of TestOffice; the 30 second limit below leaves the rest for ending
    // the processes.
    context.automation.office.startDeadline = 3s;
    const auto started = std::chrono::steady_clock::now();
    const ReportResult result = WriteAccidentReport(request, context);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    EXPECT_EQ(result.outcome, ReportOutcome::OfficeFailed);
    EXPECT_EQ(result.messages,
              std::vector<std::string>{"Cannot start an instance of LibreOffice Calc for Automation."});
    EXPECT_FALSE(std::filesystem::exists(request.target));
    // The needle is "sleep", a NUL and "3171", 5 + 1 + 4 = 10 bytes; without the length the string
    // would end at the NUL. The literal is split because "\03171" would be read as the octal
    // escape \031 followed by "71".
    EXPECT_EQ(ProcessesMentioning(std::string("sleep\0"
                                              "3171",
                                              10)),
              0)
        << "the launcher's helper is ended";
    EXPECT_EQ(ProcessesMentioning(std::string("sleep\0"
                                              "3172",
                                              10)),
              0)
        << "the launcher is ended";
    EXPECT_TRUE(std::filesystem::is_empty(profiles.path()));
}

// The office dies, or stops answering, while the report is being filled.
struct LostOfficeCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores,
    // and must differ between cases.
    const char* name;
    int signal;
    // A frozen office keeps its connection open and gives no answer, so that case has to wait out
    // the deadline and sets a short one.
    std::chrono::milliseconds callDeadline;
};

class OfficeLost : public ::testing::TestWithParam<LostOfficeCase> {};

TEST_P(OfficeLost, ReportFailsWithoutHangOrStrayProcess) {
    lkv::test::TempDir profiles, out;
    std::string why;
    std::unique_ptr<SpreadsheetEngine> engine = LoadSpreadsheetEngine(DefaultEnginePlugin(), why);
    ASSERT_TRUE(engine) << why;
    OfficeOptions options = TestOffice(profiles.path());
    options.callDeadline = GetParam().callDeadline;
    EngineError error;
    ASSERT_TRUE(engine->Start(options, error)) << error.description;
    // Taken while the office is alive, since both the signal and the final check need it.
    const int group = engine->ProcessGroup();

    ScriptedLookup lookup;
    lookup.answer = {true, "大阪府大阪市北区梅田1丁目付近"};
    // Starts true because the killed case has no stop to wait for.
    bool stopped = true;
    // Runs during the address lookup, when the report is under way but the address is not yet
    // written. The next office call then meets a lost office, hence the AddressFailed outcome.
    lookup.onFind = [&] {
        // The minus sign addresses the whole process group. The group must be above 1: 0 would
        // signal the test's own group, and 1 would signal every process it may reach.
        kill(-group, GetParam().signal);
        // Without this wait a thread still running could answer the next call, and the report
        // might succeed.
        if (GetParam().signal == SIGSTOP) stopped = WaitUntilGroupStopped(group);
    };
    ReportRequest request;
    request.target = out.path() / "lost.xls";
    request.recordingName = "N160525-133012fn.mp4";
    // Must be a valid fix, or the lookup is not asked and the signal is never sent.
    request.fix = ValidFix(34, 702485, 'N', 135, 495951, 'E');
    request.now = kNow;
    request.programFolder = kBin;
    ReportContext context;
    context.automation.borrowed = engine.get();
    context.address = &lookup;

    const auto started = std::chrono::steady_clock::now();
    const ReportResult result = WriteAccidentReport(request, context);
    const auto took = std::chrono::steady_clock::now() - started;
    // If the office went on running, the checks below would say nothing about a frozen one.
    ASSERT_TRUE(stopped) << "the office did not stop";
    EXPECT_EQ(result.outcome, ReportOutcome::AddressFailed);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Value: Unknown error occured."});
    EXPECT_FALSE(std::filesystem::exists(request.target));
    EXPECT_LT(took, GetParam().callDeadline + 30s);
    EXPECT_FALSE(engine->Running());
    engine->Quit(error);
    // A stopped process still counts as live in LiveMembers, so the frozen case passes only once
    // its processes have really ended.
    EXPECT_TRUE(GroupGone(group));
    EXPECT_EQ(ProcessesMentioning(profiles.path().string()), 0);
}

INSTANTIATE_TEST_SUITE_P(Office, OfficeLost,
                         ::testing::Values(LostOfficeCase{"Killed", SIGKILL, 90'000ms},
                                           LostOfficeCase{"Frozen", SIGSTOP, 10'000ms}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv
