// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/DataDirStruct.h"
#include "media/ContainerProbe.h"

#include "tests/support/BoxWriter.h"
#include "tests/support/CameraFile.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <algorithm>
#include <random>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace lkv {
namespace {

using namespace lkv::test;
using ::testing::ElementsAre;

// Runs a catalogue of recordings against real files in a temporary folder and records the rows and
// messages it produces. The Catalogue fixture writes files with Camera and Mov and hands their
// paths to DataDirStruct, which keeps entries under the lower-case file name and sends rows to a
// sink. Adding a file catalogues it without its side data, which OpenForPlayback reads later and
// DropSideData discards. Other tests cover the name rules, list orders and folder scans, and the
// string source answers with the id and language it was asked for.
class FakeStrings final : public StringSource {
  public:
    std::string LoadText(ids::StringId id, LanguageId language) const override {
        // Id 165 in language 1041 gives "165@1041", so one comparison checks both the text chosen
        // and the language used.
        return std::to_string(id) + "@" + std::to_string(language);
    }
};

// Keeps messages in order of arrival, so a test can also prove that nothing was shown.
class RecordedMessages final : public UserMessages {
  public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Stands in for the list on screen. It really empties itself on RemoveAllRows, which the folder
// tests need to see old rows go.
class Rows final : public RecordingRowSink {
  public:
    void AppendRow(const RecordingRow& row) override { rows.push_back(row); }
    void RemoveAllRows() override { rows.clear(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const RecordingRow& r : rows) names.push_back(r.name);
        return names;
    }
    std::vector<RecordingRow> rows;
};

class Catalogue : public ::testing::Test {
  protected:
    // Writes a complete camera file and returns its path. An empty folder means the fixture's
    // root, other folders are created on demand, and a file with the same name is overwritten.
    std::filesystem::path Camera(const std::string& name, const std::filesystem::path& folder = {}) {
        const auto dir = folder.empty() ? dir_.path() : folder;
        std::filesystem::create_directories(dir);
        SideData side;
        // Two valid sentences and no other sensor data: the side data test counts on exactly two
        // points and on empty G-sensor and speed lists.
        side.gpsSentences = {RmcSentence('A', 35.1, 139.2, 10), RmcSentence('A', 35.2, 139.3, 11)};
        WriteBytes(dir / name, MakeCameraFile(side));
        return dir / name;
    }
    std::filesystem::path Mov(const std::string& name) {
        // The 1200 bytes in mdat carry the file past the 1024 that the layout check asks for.
        Bytes b = Concat({FtypBox("qt  "), Box("moov", Zeros(16)), Box("mdat", Zeros(1200))});
        WriteBytes(dir_ / name, b);
        return dir_ / name;
    }

    TempDir dir_;
    FakeStrings strings_;
    RecordedMessages messages_;
    // Members are built in the order they are declared, so the strings and messages must stand
    // above the catalogue that receives them.
    DataDirStruct catalogue_{strings_, messages_};
    Rows list_;
};

TEST_F(Catalogue, NameRules) {
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"R160525_133000fn.mp4", true},
        {"R160525_133000fn.mp41", false},  // 21 characters
        {"R161231_133000fn.mp4", true},    // month 12, day 31: the limits themselves
        {"R161325_133000fn.mp4", false},   // month 13
        {"R160032_133000fn.mp4", false},   // day 32
        {"R160525_235959fn.mp4", true},    // 23:59:59
        {"R160525_243000fn.mp4", false},   // hour 24
        {"R160525_136000fn.mp4", false},   // minute 60
        {"R160525_133060fn.mp4", false},   // second 60
        {"R991231_235959fn.mp4", true},    // every field at its limit at once
        {"R160000_000000fn.mp4", true},    // month and day 00 pass
        {"Ra60525_133000fn.mp4", false},   // year not digits
        {"R160525_1330a0fn.mp4", false},   // minute not digits
        // The seconds' characters need not be digits: "0f" reads as second 54,
        // which lets "fn" sit right before an extension at position 15.
        {"R160525_13300fn.mp4x", true},   // extension at position 15
        {"R160525_133000.mp4fn", false},  // extension at position 14, all else fine
        {"R160525_133000.movfn", false},  // the same rule for ".mov"
        {"R160525_133000fnxmp4", false},  // no extension
        {"\xC3\xA9"
         "160525_133000fn.mp4",
         true},  // 20 characters, 21 bytes
    };
    // The content is a good camera file in all cases, so the name alone decides. The names must
    // also differ from each other, because the catalogue is shared and a repeated name would be
    // refused as already present. For "0f" the second is 0 * 10 + (102 - 48) = 54, which is below
    // 60.
    for (const Case& c : cases) {
        Camera(c.name);
        EXPECT_EQ(catalogue_.AddFile(dir_ / c.name, list_), c.accepted) << c.name;
    }
}

TEST_F(Catalogue, MovFiles) {
    EXPECT_TRUE(catalogue_.AddFile(Mov("R160525_133000fe_long_name.mov"), list_)) << "any length with a valid layout";
    EXPECT_TRUE(catalogue_.AddFile(Mov("R160525_133001fe.mov"), list_));
    // There is no mdat here, so the layout check fails although the file is long enough.
    WriteBytes(dir_ / "R160525_133002fe_x.mov", Concat({FtypBox("qt  "), Box("wide", {}), Box("moov", Zeros(1200))}));
    EXPECT_FALSE(catalogue_.AddFile(dir_ / "R160525_133002fe_x.mov", list_)) << "a long name needs the layout";
    WriteBytes(dir_ / "R160525_133003fe.mov", BytesOf("not a movie"));
    EXPECT_TRUE(catalogue_.AddFile(dir_ / "R160525_133003fe.mov", list_)) << "20 characters skip the layout check";
    // Lookups need the lower-case name, although the file was written with a capital R.
    EXPECT_EQ(catalogue_.Entries().at("r160525_133001fe.mov").containerKind, ContainerMov);
}

TEST_F(Catalogue, AddRecordingResults) {
    std::string name;
    // The last argument is filled with the key under which the entry is stored, not with the name
    // as spelled on disk.
    EXPECT_EQ(catalogue_.AddRecording(Camera("R160525_133000fn.mp4"), ContainerMp4, name), AddedNormal);
    EXPECT_EQ(name, "r160525_133000fn.mp4");
    EXPECT_EQ(catalogue_.AddRecording(dir_ / "R160525_133000fn.mp4", ContainerMp4, name), AddAlreadyPresent);
    // Upper-case FE and MP4 are recognised too. The name differs from the first file's by its kind
    // letters, so it is a new entry.
    EXPECT_EQ(catalogue_.AddRecording(Camera("R160525_133000FE.MP4"), ContainerMp4, name), AddedEvent);
    EXPECT_EQ(catalogue_.AddRecording(Camera("R60525_133000fn.mp4"), ContainerMp4, name), AddRejected)
        << "19 characters";
    EXPECT_EQ(catalogue_.AddRecording(Mov("R160525_133001fe_fn.mov"), ContainerMov, name), AddedNormal)
        << "fn wins over fe";
    EXPECT_EQ(catalogue_.AddRecording(Camera("R160525_133000xx.mp4"), ContainerMp4, name), AddRejected)
        << "stored without a kind";
    // The result says rejected, yet the entry stays in the catalogue. Callers cannot take
    // AddRejected to mean that nothing was stored.
    EXPECT_TRUE(catalogue_.Entries().contains("r160525_133000xx.mp4"));
    // The name follows the rules, so the refusal comes from the content and has its own result.
    WriteBytes(dir_ / "R160525_140000fn.mp4", MakeCameraFile({}, {SidePlacement::TopLevel, false, 1}));
    EXPECT_EQ(catalogue_.AddRecording(dir_ / "R160525_140000fn.mp4", ContainerMp4, name), AddProbeFailed);

    const RecordingEntry& e = catalogue_.Entries().at("r160525_133000fe.mp4");
    EXPECT_EQ(e.kindFlags, KindCatalogued | KindEvent);
    // The two-digit year 16 becomes 2016.
    EXPECT_THAT((std::vector<int>{e.year, e.month, e.day, e.hour, e.minute, e.second}),
                ElementsAre(2016, 5, 25, 13, 30, 0));
    // The path keeps its spelling on disk, which matters where file names are case sensitive.
    EXPECT_EQ(e.path, dir_ / "R160525_133000FE.MP4");
}

TEST_F(Catalogue, RowsFromAddFile) {
    // The kind text is loaded while a row is made, so the language has to be set before the files
    // are added.
    catalogue_.languageId = kLangJapanese;
    EXPECT_TRUE(catalogue_.AddFile(Camera("R160525_133000fn.mp4"), list_));
    EXPECT_TRUE(catalogue_.AddFile(Camera("R160526_091500fe.mp4"), list_));
    EXPECT_FALSE(catalogue_.AddFile(dir_ / "R160525_133000fn.mp4", list_)) << "same path twice: one row";
    EXPECT_FALSE(catalogue_.AddFile(Camera("R160525_133000xx.mp4"), list_)) << "no kind: no row";
    EXPECT_FALSE(catalogue_.AddFile(dir_ / "..", list_));
    ASSERT_EQ(list_.rows.size(), 2u);
    // Normal recordings take text 165 and event recordings 166, both in the language set above.
    EXPECT_EQ(list_.rows[0].kindText, "165@1041");
    EXPECT_EQ(list_.rows[0].startTime, "2016-05-25 13:30:00");
    EXPECT_EQ(list_.rows[0].name, "r160525_133000fn.mp4");
    EXPECT_EQ(list_.rows[0].fileName, "R160525_133000fn.mp4");
    EXPECT_EQ(list_.rows[1].kindText, "166@1041");
    EXPECT_EQ(list_.rows[1].startTime, "2016-05-26 09:15:00");
}

TEST_F(Catalogue, FillListOrders) {
    // The last name has neither fn nor fe. It is catalogued without a kind and must not turn up in
    // any of the lists below.
    for (const char* name : {"R160525_100000fn.mp4", "R160525_110000fe.mp4", "R160525_120000fn.mp4",
                             "R160525_130000fe.mp4", "R160525_140000xx.mp4"})
        catalogue_.AddFile(Camera(name), list_);
    struct Case {
        std::uint32_t mask;
        bool ascending, grouped;
        std::vector<std::string> names;
    } cases[] = {
        {kKindMaskAll,
         true,
         false,
         {"r160525_100000fn.mp4", "r160525_110000fe.mp4", "r160525_120000fn.mp4", "r160525_130000fe.mp4"}},
        {KindEvent, false, false, {"r160525_130000fe.mp4", "r160525_110000fe.mp4"}},
        {KindNormal, true, false, {"r160525_100000fn.mp4", "r160525_120000fn.mp4"}},
        {KindNormal,
         true,
         true,
         {"r160525_110000fe.mp4", "r160525_130000fe.mp4", "r160525_100000fn.mp4", "r160525_120000fn.mp4"}},
        {kKindMaskAll,
         false,
         true,
         {"r160525_100000fn.mp4", "r160525_120000fn.mp4", "r160525_110000fe.mp4", "r160525_130000fe.mp4"}},
    };
    // Ungrouped lists are filtered by the mask and run in the direction given. Grouped lists
    // ignore the mask: KindNormal still yields the events. There the direction picks which group
    // leads, events when ascending and normal ones when descending, while names inside a group go
    // upwards both times.
    for (const Case& c : cases) {
        // A fresh sink per case keeps the rows of one order out of the next comparison.
        Rows rows;
        EXPECT_TRUE(catalogue_.FillList(rows, c.mask, c.ascending, c.grouped));
        EXPECT_EQ(rows.Names(), c.names) << c.mask << c.ascending << c.grouped;
    }
    catalogue_.Clear();
    Rows none;
    // With nothing to list the call answers false.
    EXPECT_FALSE(catalogue_.FillList(none, kKindMaskAll, true, false));
}

TEST_F(Catalogue, OpenFolderScansEventAndNormalWithoutRegardToCase) {
    Camera("R160525_100000fn.mp4");
    Camera("R160525_110000fe.mp4", dir_ / "EVENT");
    Camera("R160525_120000fn.mp4", dir_ / "normal");
    // One level further down is not scanned, so this file must stay out of the list.
    Camera("R160525_130000fn.mp4", dir_ / "normal" / "deeper");
    // A subfolder with another name is passed over when its parent is opened.
    Camera("R160525_140000fn.mp4", dir_ / "Other");
    // This entry lies where the scan does not go, so it can vanish only because opening a folder
    // empties the catalogue.
    catalogue_.AddFile(Camera("R170101_000000fn.mp4", dir_ / "elsewhere"), list_);
    catalogue_.OpenFolder(dir_.path(), list_);
    std::vector<std::string> names = list_.Names();
    // The folder's own files come first, then those of the event folder, then those of the normal
    // one.
    EXPECT_EQ(names,
              (std::vector<std::string>{"r160525_100000fn.mp4", "r160525_110000fe.mp4", "r160525_120000fn.mp4"}));
    EXPECT_EQ(catalogue_.Entries().size(), 3u) << "opening a folder empties the catalogue first";
    EXPECT_EQ(catalogue_.GetPath("r160525_110000fe.mp4"), dir_ / "EVENT" / "R160525_110000fe.mp4");

    // A folder without such subfolders still lists its own files.
    DataDirStruct plain(strings_, messages_);
    Rows rows;
    plain.OpenFolder(dir_ / "Other", rows);
    EXPECT_EQ(rows.Names(), (std::vector<std::string>{"r160525_140000fn.mp4"}));
    // The sink holds one row from the call before. Opening a folder that does not exist has to
    // remove it, not leave the old list standing.
    plain.OpenFolder(dir_ / "missing", rows);
    EXPECT_TRUE(rows.rows.empty());
}

TEST(CardFolders, FilesComeInNameOrderWhateverTheFolderReturns) {
    TempDir dir;
    std::vector<std::string> names;
    // Seconds run from 10 to 25, two digits throughout, so the order of creation is also the name
    // order.
    for (int i = 0; i < 16; ++i) names.push_back("R260812_0830" + std::to_string(10 + i) + "fn.mp4");
    // By byte value a small r sorts after a capital R and would put this name last. Ignoring case,
    // second 09 puts it first.
    names.push_back("r260812_083009FN.MP4");  // case does not count
    std::vector<std::string> shuffled = names;
    // A fixed seed gives the same shuffle on repeated runs with the same library.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const std::string& n : shuffled) WriteBytes(dir / n, BytesOf("x"));
    // A subfolder must not show up among the files.
    std::filesystem::create_directory(dir / "Event");

    std::vector<std::string> raw;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (!e.is_directory()) raw.push_back(e.path().filename().string());
    // The expected order takes the lower-case name from the end of the list and sets it in front
    // of the rest.
    std::vector<std::string> sorted = {names.back()};
    sorted.insert(sorted.end(), names.begin(), names.end() - 1);
    // What the folder itself returns is not name order here, so the order
    // below comes from sorting.
    ASSERT_NE(raw, sorted);

    std::vector<std::string> scanned;
    for (const auto& p : FilesInNameOrder(dir.path())) scanned.push_back(p.filename().string());
    EXPECT_EQ(scanned, sorted);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(FilesInNameOrder(dir / "missing").empty());
}

TEST_F(Catalogue, AScanListsAFoldersRecordingsInNameOrder) {
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) names.push_back("R160525_1000" + std::to_string(10 + i) + "fn.mp4");
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    for (const std::string& n : shuffled) Camera(n);
    // The rows are compared in the order they arrived, so the scan itself must add the files
    // sorted.
    catalogue_.ScanFolder(dir_.path(), list_);
    std::vector<std::string> lowered;
    for (std::string n : names) lowered.push_back(LowerName(n));
    EXPECT_EQ(list_.Names(), lowered);
}

TEST(FindSubfolderIgnoringCase, PrefersTheExactSpelling) {
    TempDir dir;
    // Three spellings side by side need a file system that tells case apart.
    for (const char* name : {"EVENT", "Event", "event"}) std::filesystem::create_directory(dir / name);
    // A plain file with a matching name must not be taken for the folder.
    WriteBytes(dir / "normal", BytesOf("a file, not a folder"));
    EXPECT_EQ(FindSubfolderIgnoringCase(dir.path(), "Event"), dir / "Event");
    std::filesystem::remove(dir / "Event");
    // With the exact spelling gone, two candidates are left, and EVENT is expected: capitals come
    // first in byte order.
    EXPECT_EQ(FindSubfolderIgnoringCase(dir.path(), "Event"), dir / "EVENT");
    EXPECT_EQ(FindSubfolderIgnoringCase(dir.path(), "Normal"), std::nullopt);
}

TEST_F(Catalogue, SameNameInTwoFoldersKeepsTheFirst) {
    catalogue_.AddFile(Camera("R160525_100000fn.mp4"), list_);
    // The key is the bare file name without its folder, so the second file collides with the first
    // and is refused. The stored path keeps pointing at the first.
    EXPECT_FALSE(catalogue_.AddFile(Camera("R160525_100000fn.mp4", dir_ / "Normal"), list_));
    EXPECT_EQ(list_.rows.size(), 1u);
    EXPECT_EQ(catalogue_.GetPath("r160525_100000fn.mp4"), dir_ / "R160525_100000fn.mp4");
}

TEST_F(Catalogue, SideDataLifecycle) {
    catalogue_.AddFile(Camera("R160525_100000fn.mp4"), list_);
    const std::string name = "r160525_100000fn.mp4";
    // Before the file is opened the getters answer with empty lists and 0, not with an error.
    EXPECT_TRUE(catalogue_.GetGpsPoints(name).empty()) << "not read before it is opened";
    EXPECT_EQ(catalogue_.GetVideoFrameCount(name), 0);

    RecordingEntry* entry = catalogue_.OpenForPlayback(name);
    ASSERT_NE(entry, nullptr);
    // The count comes from the side data of the generated file, so it shows that opening has read
    // it.
    EXPECT_EQ(catalogue_.GetVideoFrameCount(name), 300);
    ASSERT_EQ(catalogue_.GetGpsPoints(name).size(), 2u);
    EXPECT_EQ(catalogue_.GetGpsPoints(name)[1].latDegrees, 35);
    EXPECT_TRUE(catalogue_.GetGSensorSamples(name).empty());
    EXPECT_TRUE(catalogue_.GetSpeedValues(name).empty());

    catalogue_.DropSideData(name);
    EXPECT_TRUE(catalogue_.GetGpsPoints(name).empty());
    // The pointer from the earlier open is still good after a drop: the entry remains and just its
    // side data is cleared.
    EXPECT_EQ(entry->metadata.gpsCount, 0);
    catalogue_.OpenForPlayback(name);
    EXPECT_EQ(catalogue_.GetGpsPoints(name).size(), 2u) << "read again after a drop";

    // The entry behind the pointer is gone from here on, so the test goes on by name. Unknown
    // names give null, no path and 0.
    catalogue_.RemoveEntry(name);
    EXPECT_EQ(catalogue_.OpenForPlayback(name), nullptr);
    EXPECT_EQ(catalogue_.GetPath(name), std::nullopt);
    EXPECT_EQ(catalogue_.GetVideoFrameCount(name), 0);
    // Reading, dropping and asking for a removed name all pass without a message to the user.
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(Catalogue, LockedFileShowsTheInUseMessage) {
    catalogue_.languageId = kLangRussian;
    const auto path = Camera("R160525_100000fn.mp4");
    // The file has to be added before it is locked, because the probe refuses a locked file and
    // there would be no entry to open.
    catalogue_.AddFile(path, list_);
    const int holder = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    // A lock costs the side data but not the playback, so the entry is returned and the user is
    // told.
    EXPECT_NE(catalogue_.OpenForPlayback("r160525_100000fn.mp4"), nullptr) << "the recording still opens";
    close(holder);
    // Text 215 in language 1049, which shows that the message follows the catalogue's language as
    // well.
    EXPECT_THAT(messages_.shown, ElementsAre("215@1049"));

    // The entry outlives its file, so this open fails for a reason other than a lock, and the
    // count must stay at one.
    std::filesystem::remove(path);
    catalogue_.OpenForPlayback("r160525_100000fn.mp4");
    EXPECT_EQ(messages_.shown.size(), 1u) << "other failures are silent";
}

}  // namespace
}  // namespace lkv
