// SPDX-License-Identifier: GPL-3.0-or-later
// The report's rules, against a recording spreadsheet and scripted lookups.

#include "FakePlacefind.h"
#include "ReportDoubles.h"
#include "tools/report/AccidentReport.h"
#include "tools/report/ReportCells.h"
#include "tools/report/ReportPictureFile.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <unistd.h>

#include <fstream>

#include "tests/support/ScratchMedium.h"
#include "tests/support/TempDir.h"

namespace lkv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RecordingEngine;
using testing::ScriptedLookup;
using testing::ValidFix;

// Checks the report from its parts to the whole: the cells derived from a recording's name, the
// full WriteAccidentReport run against a recording engine and a scripted lookup, the address
// adapter over a fake library, and the picture files. The writer tests share one fixture whose
// request succeeds as it stands; a test spoils one thing, calls Write, and compares the outcome
// with the engine's call list and the files on disk. This fixed time has one-digit parts, so
// missing zero padding would show.
constexpr LocalDateTime kNow{2026, 3, 7, 8, 5, 9};

std::string TextAt(const std::vector<ReportCell>& cells, int row, int column) {
    for (const ReportCell& c : cells)
        if (c.row == row && c.column == column) return c.text;
    return "<none>";
}

// A recording name with the date and time texts expected from it in row 12, columns 8 and 23.
struct NameCase {
    const char* name;
    const char* date;
    const char* time;
};

class RecordingNameCells : public ::testing::TestWithParam<NameCase> {};

// For "N160525-133012fn.mp4" the six characters after the first give 2016-05-25, and 1330 after
// the dash gives "PM  13時30". The hour stays in 24-hour form beside AM or PM, and the seconds are
// dropped.
TEST_P(RecordingNameCells, DateAndTimeComeFromTheNamesCharacters) {
    const auto cells = DateTimeCells(GetParam().name, kNow);
    EXPECT_EQ(TextAt(cells, 12, 8), GetParam().date);
    EXPECT_EQ(TextAt(cells, 12, 23), GetParam().time);
}

// The pairs around 12:00 fix the change from AM to PM, and year 99 becomes 2099, so the century is
// always 20. Folders before the name are ignored. The fallback to the current time has another
// form, with seconds and no AM or PM.
INSTANTIATE_TEST_SUITE_P(
    Names, RecordingNameCells,
    ::testing::Values(NameCase{"N160525-133012fn.mp4", "2016-05-25", "PM  13時30"},
                      NameCase{"E160525-091500fe.mov", "2016-05-25", "AM  09時15"},
                      NameCase{"N170101-120000fn.mp4", "2017-01-01", "PM  12時00"},
                      NameCase{"N170101-115959fn.mp4", "2017-01-01", "AM  11時59"},
                      NameCase{"N991231-000001fn.mp4", "2099-12-31", "AM  00時00"},
                      NameCase{"/media/card/Event/E200229-235900fe.mp4", "2020-02-29", "PM  23時59"},
                      // Characters, not bytes: a wide first character moves nothing.
                      NameCase{"Ä160525-133012fn.mp4", "2016-05-25", "PM  13時30"},
                      // Without a usable name the report takes the current time.
                      NameCase{"", "2026-03-07", "08:05:09"}, NameCase{"/card/short.mp4", "2026-03-07", "08:05:09"}));

// The order matters as well as the text: year, month and day of today in row 2, then the
// recording's date and time. March gives "03", not "3".
TEST(TodayCells, ComeFirstZeroPadded) {
    const auto cells = DateTimeCells("N160525-133012fn.mp4", kNow);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].row, 2);
    EXPECT_EQ(cells[0].column, 43);
    EXPECT_EQ(cells[0].text, "2026");
    EXPECT_EQ(cells[1].column, 47);
    EXPECT_EQ(cells[1].text, "03");
    EXPECT_EQ(cells[2].column, 50);
    EXPECT_EQ(cells[2].text, "07");
    EXPECT_EQ(cells[3].column, 8);
    EXPECT_EQ(cells[4].column, 23);
}

// Holds a request and a context with which a report succeeds. The context points at engine_ and
// lookup_ of the same fixture, so tests can change either one between two calls of Write.
class ReportWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        // The form needs some content, since an empty template is refused.
        std::ofstream(program_.path() / "Report.src") << "form";
        // Makes a real file, because the report moves the stored file to its target afterwards.
        engine_.Write = [](const std::filesystem::path& p) { return static_cast<bool>(std::ofstream(p) << "xls"); };
        lookup_.answer = {true, "東京都千代田区丸の内1丁目付近"};
        request_.target = out_.path() / "Accidents_report.xls";
        request_.recordingName = "/card/Event/E160525-133012fe.mp4";
        request_.fix = ValidFix(35, 681236, 'N', 139, 767125, 'E');
        request_.picture = GreyPicture();
        request_.now = {2026, 12, 22, 8, 5, 9};
        request_.programFolder = program_.path();
        // With an engine lent here, the report uses it and starts no office.
        context_.automation.borrowed = &engine_;
        context_.address = &lookup_;
        context_.openSaved = [this](const std::filesystem::path& p) { opened_.push_back(p); };
    }
    ReportResult Write() { return WriteAccidentReport(request_, context_); }
    // Keeps the cell calls alone, refused ones included, so their number tells how far the report
    // got.
    std::vector<std::string> CellCalls() const {
        std::vector<std::string> cells;
        for (const auto& c : engine_.calls)
            if (c.rfind("cell", 0) == 0) cells.push_back(c);
        return cells;
    }

    lkv::test::TempDir program_, out_;
    RecordingEngine engine_;
    ScriptedLookup lookup_;
    ReportRequest request_;
    ReportContext context_;
    std::vector<std::filesystem::path> opened_;
};

TEST_F(ReportWriter, FillsTheFormInOrderSavesAndOpensIt) {
    const ReportResult result = Write();
    ASSERT_TRUE(result.Saved());
    EXPECT_THAT(result.messages, IsEmpty());
    // Cell calls name the column before the row: "cell 43 2" is column 43 of row 2. The picture is
    // placed before any cell is filled, and the address comes last before the save.
    EXPECT_THAT(engine_.calls,
                ElementsAre("open Report.src", "picture 3 35 670x495 1.000000 1.000000", "cell 43 2 2026",
                            "cell 47 2 12", "cell 50 2 22", "cell 8 12 2016-05-25", "cell 23 12 PM  13時30",
                            "cell 8 14 東京都千代田区丸の内1丁目付近", "save", "close"));
    EXPECT_THAT(lookup_.asked, ElementsAre(program_.path() / "Address_DB" / "BRENMAR_ADDR.db"));
    EXPECT_TRUE(std::filesystem::exists(request_.target));
    EXPECT_NE(engine_.savedTo, request_.target) << "stored beside the target, then moved over it";
    EXPECT_EQ(engine_.savedTo.parent_path(), request_.target.parent_path());
    EXPECT_FALSE(std::filesystem::exists(engine_.savedTo));
    EXPECT_THAT(opened_, ElementsAre(request_.target));
}

TEST_F(ReportWriter, OnlyAnXlsExtensionInAnyLetterCaseIsWritten) {
    // Only the last extension counts, so "report.xls.txt" is refused, and "xlsx" does not pass for
    // beginning with "xls".
    for (const char* name : {"report.xlsx", "report", "report.xls.txt", "report.ods"}) {
        request_.target = out_.path() / name;
        EXPECT_EQ(Write().outcome, ReportOutcome::WrongExtension) << name;
    }
    // Must stand before the accepted names below, which do reach the engine and leave files.
    EXPECT_THAT(engine_.calls, IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(out_.path()));
    for (const char* name : {"report.XLS", "report.Xls"}) {
        request_.target = out_.path() / name;
        EXPECT_TRUE(Write().Saved()) << name;
        EXPECT_TRUE(std::filesystem::exists(request_.target)) << name;
    }
}

// Known before the office starts, with the folder's own reason.
TEST_F(ReportWriter, FolderThatTakesNoFileSaysWhyAndStartsNothing) {
    lkv::test::ScratchMedium medium;
    if (!medium.Available()) GTEST_SKIP() << "no scratch file system: " << medium.Why();
    // A read-only file system refuses root as well, where permission bits would not.
    ASSERT_TRUE(medium.MakeReadOnly());
    // The two targets fail for different reasons, so the error must come from the folder itself
    // and not be one fixed value.
    const std::pair<std::filesystem::path, int> cases[] = {
        {medium / "Accidents_report.xls", EROFS},
        {out_.path() / "gone" / "Accidents_report.xls", ENOENT},
    };
    for (const auto& [target, error] : cases) {
        SCOPED_TRACE(target.string());
        request_.target = target;
        const ReportResult result = Write();
        EXPECT_EQ(result.outcome, ReportOutcome::FolderUnwritable);
        EXPECT_EQ(result.error, error);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    EXPECT_THAT(engine_.calls, IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(medium.path()));
}

// A full folder still takes an empty file; the office's store then fails,
// and the reason is the space, not the office.
TEST_F(ReportWriter, FullFolderIsNamedAsTheCause) {
    lkv::test::ScratchMedium medium;
    if (!medium.Available()) GTEST_SKIP() << "no scratch file system: " << medium.Why();
    ASSERT_TRUE(medium.Fill());
    engine_.Write = [](const std::filesystem::path& p) {
        std::ofstream out(p);
        out << std::string(8192, 'x');
        // Without the flush the text could still sit in the stream's buffer, and the full medium
        // would go unnoticed until after the result was taken.
        out.flush();
        return static_cast<bool>(out);
    };
    request_.target = medium / "Accidents_report.xls";
    const ReportResult result = Write();
    EXPECT_EQ(result.outcome, ReportOutcome::SaveFailed);
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_FALSE(std::filesystem::exists(request_.target));
    // Any other entry would be the partly stored file, which the report has to remove after the
    // failure.
    for (const auto& entry : std::filesystem::directory_iterator(medium.path()))
        EXPECT_EQ(entry.path().filename(), "filler") << "left behind";
}

// Three states of the form give the same outcome: no file, a file of zero length, and a directory
// of that name. The remove before the directory is needed because the empty file still holds the
// name.
TEST_F(ReportWriter, MissingOrEmptyTemplateStartsNothing) {
    std::filesystem::remove(program_.path() / "Report.src");
    EXPECT_EQ(Write().outcome, ReportOutcome::TemplateMissing);
    std::ofstream(program_.path() / "Report.src").close();
    EXPECT_EQ(Write().outcome, ReportOutcome::TemplateMissing);
    std::filesystem::remove(program_.path() / "Report.src");
    std::filesystem::create_directory(program_.path() / "Report.src");
    EXPECT_EQ(Write().outcome, ReportOutcome::TemplateMissing);
    EXPECT_THAT(engine_.calls, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(request_.target));
}

TEST_F(ReportWriter, WithoutAValidFixTheAddressCellKeepsTheForm) {
    GpsTrackPoint warning = *request_.fix;
    warning.status = 'V';
    GpsTrackPoint notRmc = *request_.fix;
    notRmc.isRmc = 0;
    // Valid sentences whose positions no place has: latitude 99, 75 minutes.
    const GpsTrackPoint offTheGlobe = ValidFix(99, 166666, 'N', 139, 767125, 'E');
    // 1250000 millionths of a degree are 1.25 degrees, or 75 minutes, more than a minutes field
    // can hold.
    const GpsTrackPoint minutesPast60 = ValidFix(35, 1250000, 'N', 139, 767125, 'E');
    for (const std::optional<GpsTrackPoint>& fix :
         {std::optional<GpsTrackPoint>(), std::optional(warning), std::optional(notRmc), std::optional(offTheGlobe),
          std::optional(minutesPast60)}) {
        engine_.calls.clear();
        request_.fix = fix;
        ASSERT_TRUE(Write().Saved());
        // Three cells for today and two for the recording; the sixth would be the address.
        EXPECT_EQ(CellCalls().size(), 5u);
    }
    // Checked once after the loop: none of the five cases may have asked the lookup, so the
    // position is judged before the database is touched.
    EXPECT_THAT(lookup_.asked, IsEmpty());
}

TEST_F(ReportWriter, NoAddressFoundStillSavesTheReport) {
    struct Case {
        const char* what;
        AddressAnswer answer;
    };
    // In the first case the database did not connect; in the second it did but had no text. Both
    // leave the address cell alone and show no message.
    for (const Case& c : {Case{"database missing", {false, ""}}, Case{"nothing near", {true, ""}}}) {
        engine_.calls.clear();
        lookup_.answer = c.answer;
        const ReportResult result = Write();
        EXPECT_TRUE(result.Saved()) << c.what;
        EXPECT_THAT(result.messages, IsEmpty()) << c.what;
        EXPECT_EQ(CellCalls().size(), 5u) << c.what;
    }
    // A null lookup is allowed and means that no address is sought.
    context_.address = nullptr;  // built without the address library
    EXPECT_TRUE(Write().Saved());
}

TEST_F(ReportWriter, FailedCellEndsTheReportWithItsBox) {
    struct Case {
        const char* failOn;
        EngineErrorKind kind;
        ReportOutcome outcome;
        const char* message;
        std::size_t cellsTried;
    };
    // The refused cell counts as tried. Column 8 of row 12 follows the three cells of today, so 4;
    // column 43 of row 2 is the first, so 1; the address is the sixth. An application error shows
    // its own text, a lost office a fixed one, and the address cell has an outcome of its own.
    for (const Case& c :
         {Case{"cell 8 12", EngineErrorKind::Application, ReportOutcome::CellFailed, "Value: Error 0: refused", 4},
          Case{"cell 43 2", EngineErrorKind::Lost, ReportOutcome::CellFailed, "Value: Unknown error occured.", 1},
          Case{"cell 8 14", EngineErrorKind::Lost, ReportOutcome::AddressFailed, "Value: Unknown error occured.", 6}}) {
        SCOPED_TRACE(c.failOn);
        engine_.calls.clear();
        engine_.failOn = c.failOn;
        engine_.failureKind = c.kind;
        const ReportResult result = Write();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_THAT(result.messages, ElementsAre(c.message));
        EXPECT_EQ(CellCalls().size(), c.cellsTried);
        // No save is attempted after a failed cell, so a half-filled form is not stored.
        EXPECT_EQ(std::count(engine_.calls.begin(), engine_.calls.end(), "save"), 0);
        EXPECT_FALSE(std::filesystem::exists(request_.target));
    }
    EXPECT_THAT(opened_, IsEmpty());
}

TEST_F(ReportWriter, PictureFailureLeavesItsAreaEmptyAndSaves) {
    engine_.failOn = "picture";
    EXPECT_TRUE(Write().Saved());
    engine_.calls.clear();
    // The engine would still refuse a picture, but an empty one must not reach it at all. A
    // refused call would be listed too, so a cell directly after the open proves that none was
    // made.
    request_.picture = {};
    EXPECT_TRUE(Write().Saved());
    EXPECT_EQ(engine_.calls.front(), "open Report.src");
    EXPECT_EQ(engine_.calls[1], "cell 43 2 2026");
}

TEST_F(ReportWriter, FailedOpenOrSaveWritesNothingAndKeepsAnEarlierFile) {
    std::ofstream(request_.target) << "earlier";
    engine_.failOn = "open";
    EXPECT_EQ(Write().outcome, ReportOutcome::OpenFailed);
    // Looked at before the second report, which does fill cells and adds them to the same list.
    EXPECT_THAT(CellCalls(), IsEmpty());
    // Replaces "open", so the second report gets through the form and fails at the store.
    engine_.failOn = "save";
    const ReportResult result = Write();
    EXPECT_EQ(result.outcome, ReportOutcome::SaveFailed);
    EXPECT_THAT(result.messages, IsEmpty()) << "a failed save shows no box";
    std::ifstream in(request_.target);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "earlier");
    // One entry in the folder is the earlier file itself, so no temporary file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.path()), {}), 1);
    EXPECT_THAT(opened_, IsEmpty());
}

TEST_F(ReportWriter, TargetThatCannotBeDeletedIsNotReplaced) {
    // A directory under the target's name plays the file that cannot be removed.
    std::filesystem::create_directory(request_.target);
    EXPECT_EQ(Write().outcome, ReportOutcome::TargetInUse);
    // The obstacle is met before the office is asked to store anything.
    EXPECT_EQ(std::count(engine_.calls.begin(), engine_.calls.end(), "save"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(request_.target));
}

TEST_F(ReportWriter, UnavailableOfficeShowsItsBoxOnce) {
    // The lent engine is there but does not run, so nothing may be asked of it.
    engine_.running = false;
    ReportResult result = Write();
    EXPECT_EQ(result.outcome, ReportOutcome::OfficeFailed);
    EXPECT_THAT(result.messages, ElementsAre("Cannot start an instance of LibreOffice Calc for Automation."));
    EXPECT_THAT(engine_.calls, IsEmpty());

    // Without a lent engine the report loads the plugin named here; the missing file leads to the
    // other message.
    context_.automation.borrowed = nullptr;
    context_.automation.plugin = program_.path() / "no-such-plugin.so";
    result = Write();
    EXPECT_EQ(result.outcome, ReportOutcome::OfficeFailed);
    EXPECT_THAT(result.messages, ElementsAre("Cannot obtain CLSID from ProgID"));
    EXPECT_FALSE(std::filesystem::exists(request_.target));
}

// A lost office gives a fixed text and its own "gone" is not shown. An application error without a
// description gets a placeholder, and NotReady gives no text at all.
TEST(AutomationFailureText, NamesTheMemberAndTheCause) {
    EXPECT_EQ(AutomationFailureText("Quit", {EngineErrorKind::Lost, "gone"}), "Quit: Unknown error occured.");
    EXPECT_EQ(AutomationFailureText("Value", {EngineErrorKind::Application, ""}), "Value: Error 0: <<No Description>>");
    EXPECT_EQ(AutomationFailureText("Value", {EngineErrorKind::NotReady, "no sheet"}), "");
}

// The adapter over the Placefind library's C interface.
class PlacefindAdapter : public ::testing::Test {
  protected:
    // The fake library is one object shared by all tests, so its answers and recorded calls are
    // reset before each.
    void SetUp() override { testing::FakePlacefind() = {}; }
    std::unique_ptr<AddressLookup> lookup_ = MakePlacefindLookup();
};

TEST_F(PlacefindAdapter, AsksForTheShortFormAndDisconnects) {
    // The character 𠮷 takes two UTF-16 units and four bytes in UTF-8, so a conversion that treats
    // units one by one would spoil it.
    testing::FakePlacefind().answer = u"東京都千代田区丸の内1丁目𠮷付近";
    const AddressAnswer answer =
        lookup_->Find("/opt/lkv/Address_DB/BRENMAR_ADDR.db", ValidFix(37, 5123, 'N', 139, 767125, 'E'));
    EXPECT_TRUE(answer.connected);
    EXPECT_EQ(answer.text, "東京都千代田区丸の内1丁目𠮷付近");
    const auto& calls = testing::FakePlacefind();
    EXPECT_EQ(calls.path, u"/opt/lkv/Address_DB/BRENMAR_ADDR.db");
    // 5123 millionths must become .005123; joining the digits without leading zeros would give
    // 37.5123.
    EXPECT_EQ(calls.latitude, 37.005123f);
    EXPECT_EQ(calls.longitude, 139.767125f);
    EXPECT_EQ(calls.shortForm, 1);
    EXPECT_THAT(calls.sequence, ElementsAre("connect", "query", "status", "disconnect"));
}

TEST_F(PlacefindAdapter, KeepsTheSignJustSouthAndWest) {
    // Zero degrees cannot carry a sign, so it has to come from the S and W letters: 0 and 435200
    // south is -0.4352.
    lookup_->Find("/db", ValidFix(0, 435200, 'S', 0, 120000, 'W'));
    EXPECT_EQ(testing::FakePlacefind().latitude, -0.4352f);
    EXPECT_EQ(testing::FakePlacefind().longitude, -0.12f);
    // Degrees that are already negative must not be turned back by the letter, and the fraction
    // goes the same way: -33 and 868820 give -33.86882.
    lookup_->Find("/db", ValidFix(-33, 868820, 'S', -70, 650000, 'W'));
    EXPECT_EQ(testing::FakePlacefind().latitude, -33.86882f);
    EXPECT_EQ(testing::FakePlacefind().longitude, -70.65f);
}

TEST_F(PlacefindAdapter, UnconnectedDatabaseIsNotQueried) {
    testing::FakePlacefind().connectResult = 0;
    const AddressAnswer answer = lookup_->Find("/missing.db", ValidFix(35, 0, 'N', 139, 0, 'E'));
    EXPECT_FALSE(answer.connected);
    // After a failed connect the status is read, but there is neither a query nor a disconnect.
    EXPECT_THAT(testing::FakePlacefind().sequence, ElementsAre("connect", "status"));

    // Restores the connect result too, so the refusal below cannot come from the failure set
    // above.
    testing::FakePlacefind() = {};
    // This path has 604 characters and is refused before the library is called, hence the empty
    // sequence.
    const std::string tooLong = "/" + std::string(600, 'a') + ".db";
    EXPECT_FALSE(lookup_->Find(tooLong, ValidFix(35, 0, 'N', 139, 0, 'E')).connected);
    EXPECT_THAT(testing::FakePlacefind().sequence, IsEmpty());
}

TEST(ReportPictureFile, GreyPlaceholderIsABmpOfTheShotsSize) {
    const ReportPicture grey = GreyPicture();
    EXPECT_EQ(grey.widthPx, 670);
    EXPECT_EQ(grey.heightPx, 495);
    // The 54 bytes are the 14-byte file header and the 40-byte info header of a BMP. A row is 670
    // * 3 = 2010 bytes, rounded up to a multiple of four.
    ASSERT_EQ(grey.encoded.size(), 54u + 2012u * 495u);  // rows of 670 * 3 bytes padded to 2012
    EXPECT_EQ(grey.encoded[0], std::byte{'B'});
    EXPECT_EQ(grey.encoded[1], std::byte{'M'});
}

TEST(ReportPictureFile, ReadsThePngSizeAndRejectsOtherFiles) {
    lkv::test::TempDir folder;
    // Returns the path so that a file can be made inside the call that reads it; the stream is
    // closed by the time the path is used.
    auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        std::ofstream out(folder.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return folder.path() / name;
    };
    // Signature, then the IHDR chunk with its length of 13. The width stands at byte 16,
    // big-endian: 0x029E is 670; the height at byte 20, 0x01EF, is 495. The checksum is zero and
    // no image data follows, and the reader must still accept it.
    std::vector<unsigned char> png = {0x89, 'P', 'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                      0,    2,   0x9E, 0,   0,    1,    0xEF, 8,    2, 0, 0, 0,  0,   0,   0,   0};
    ReportPicture picture;
    std::string why;
    ASSERT_TRUE(ReadPngPicture(write("shot.png", png), picture, why)) << why;
    EXPECT_EQ(picture.widthPx, 670);
    EXPECT_EQ(picture.heightPx, 495);

    std::vector<unsigned char> huge = png;
    // The width becomes 0x7F00029E, which is still positive as a signed 32-bit number, so a test
    // for negative sizes alone would not refuse it.
    huge[16] = 0x7F;  // a width of two thousand million
    std::vector<unsigned char> notPng = png;
    notPng[1] = 'X';
    // Besides the oversized width these are a wrong signature, a file shorter than the signature,
    // and no file; a refusal has to come with a reason in why.
    for (const auto& bad : {write("huge.png", huge), write("other.png", notPng), write("short.png", {0x89, 'P'}),
                            folder.path() / "missing.png"}) {
        EXPECT_FALSE(ReadPngPicture(bad, picture, why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace lkv
