// SPDX-License-Identifier: GPL-3.0-or-later
// The five exported functions: connection states, files that are not what
// they should be, the answer buffer.
#include "PlacefindTestSupport.h"

#include "placefind/Placefind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace lkv {
namespace {

using test::Place;

// The connection belongs to the process and not to an object, so each test starts and ends
// disconnected. Both databases have a place at the same coordinates under different names, so an
// answer tells which file is in use.
class PlacefindInterface : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDBDisConnect();
        test::WriteAddressDb(good_, {Place(35.0, 139.0, "東京都", "千代田区", "丸の内")});
        test::WriteAddressDb(other_, {Place(35.0, 139.0, "大阪府", "大阪市", "北区")});
    }
    void TearDown() override { SetDBDisConnect(); }

    // The converted path is a temporary that is gone after this statement, so later lookups cannot
    // depend on the pointer.
    unsigned char Connect(const std::filesystem::path& file) { return SetDBConnect(test::U16(file).c_str()); }
    // Copies the answer out at once, because the next lookup overwrites the buffer. The point lies
    // 0.001 degrees off the stored place, so an exact match on coordinates would not find it.
    static std::u16string Lookup(int shortForm = 1) { return GetAddrFromCoord(35.001f, 139.001f, shortForm); }

    test::TempDir dir_;
    std::filesystem::path good_ = dir_ / "good.db";
    std::filesystem::path other_ = dir_ / "other.db";
};

TEST_F(PlacefindInterface, ConnectAskDisconnect) {
    EXPECT_EQ(GetDBConnectStatus(), 0);
    ASSERT_EQ(Connect(good_), 1);
    EXPECT_EQ(GetDBConnectStatus(), 1);
    // The short form ends in 付近 and leaves out the numbers; the full form on the next line gives
    // them as 1-2.
    EXPECT_EQ(Lookup(1), u"東京都 千代田区 丸の内付近");
    EXPECT_EQ(Lookup(0), u"東京都 千代田区 丸の内 1-2");
    SetDBDisConnect();
    EXPECT_EQ(GetDBConnectStatus(), 0);
    EXPECT_EQ(Lookup(), u"");
}

TEST_F(PlacefindInterface, DisconnectReleasesTheFileAfterALookup) {
    ASSERT_EQ(Connect(good_), 1);
    // The lookup comes first so that whatever it keeps open on the file is also covered by the
    // disconnect.
    EXPECT_FALSE(Lookup().empty());
    EXPECT_GE(test::OpenDescriptorsOn(good_), 1);
    SetDBDisConnect();
    EXPECT_EQ(GetDBConnectStatus(), 0);
    EXPECT_EQ(test::OpenDescriptorsOn(good_), 0);
}

TEST_F(PlacefindInterface, ConnectingAgainSwitchesToTheNewFile) {
    ASSERT_EQ(Connect(good_), 1);
    EXPECT_EQ(Lookup(), u"東京都 千代田区 丸の内付近");
    ASSERT_EQ(Connect(other_), 1);
    EXPECT_EQ(GetDBConnectStatus(), 1);
    EXPECT_EQ(Lookup(), u"大阪府 大阪市 北区付近");
    EXPECT_EQ(test::OpenDescriptorsOn(good_), 0);  // the old handle went
    SetDBDisConnect();
    EXPECT_EQ(test::OpenDescriptorsOn(other_), 0);
}

TEST_F(PlacefindInterface, MissingPathOrFolderDisconnects) {
    std::filesystem::create_directory(dir_ / "folder.db");
    const std::filesystem::path cases[] = {dir_ / "missing.db", dir_ / "folder.db", dir_ / "no" / "such" / "x.db"};
    for (const auto& path : cases) {
        // Connects anew in each round, so that every bad path is shown to drop a live connection.
        ASSERT_EQ(Connect(good_), 1);
        EXPECT_EQ(Connect(path), 0) << path;
        EXPECT_EQ(GetDBConnectStatus(), 0) << path;
        EXPECT_EQ(Lookup(), u"") << path;
        // Fails only if a regular file now stands at the path: a connect must not create the
        // missing database. The folder case is let through by the second test.
        EXPECT_FALSE(std::filesystem::exists(path) && !std::filesystem::is_directory(path)) << "created " << path;
    }
    EXPECT_EQ(test::OpenDescriptorsOn(good_), 0);
    EXPECT_EQ(SetDBConnect(nullptr), 0);
    EXPECT_EQ(GetDBConnectStatus(), 0);
}

TEST_F(PlacefindInterface, FileThatDoesNotOpenKeepsTheState) {
    const auto text = dir_ / "notes.db";
    std::ofstream(text) << "Not a database, but long enough to be read as if it had a header of one.\n";

    EXPECT_EQ(Connect(text), 0);  // from disconnected
    EXPECT_EQ(GetDBConnectStatus(), 0);

    ASSERT_EQ(Connect(good_), 1);
    // Unlike a missing path, a file that exists but is no database leaves the earlier connection
    // in place.
    EXPECT_EQ(Connect(text), 0);  // from connected: still connected, to the old file
    EXPECT_EQ(GetDBConnectStatus(), 1);
    EXPECT_EQ(Lookup(), u"東京都 千代田区 丸の内付近");
}

TEST_F(PlacefindInterface, DatabaseWithoutTheTableOrAColumnAnswersNothing) {
    // Where there is a row, it sits at 35, 139, right beside the point asked for, so an empty
    // answer comes from the missing table or column and not from a lack of places nearby.
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"empty.db", "CREATE TABLE OTHER (A);"},
        {"no-table.db",
         "CREATE TABLE ADDR_1ST (DO_NAME, SI_NAME, DONG_NAME, BUNJI, HO, WGS84_X, WGS84_Y);"
         "INSERT INTO ADDR_1ST VALUES ('a','b','c','1','2',35.0,139.0);"},
        {"no-dong.db",
         "CREATE TABLE ADDR_2TH (DO_NAME, SI_NAME, BUNJI, HO, WGS84_X, WGS84_Y);"
         "INSERT INTO ADDR_2TH VALUES ('a','b','1','2',35.0,139.0);"},
        {"no-y.db",
         "CREATE TABLE ADDR_2TH (DO_NAME, SI_NAME, DONG_NAME, BUNJI, HO, WGS84_X);"
         "INSERT INTO ADDR_2TH VALUES ('a','b','c','1','2',35.0);"},
    };
    for (const auto& c : cases) {
        const auto file = dir_ / c.name;
        test::WriteRawDb(file, c.sql);
        ASSERT_EQ(Connect(file), 1) << c.name;  // SQLite opens it; the query fails
        EXPECT_EQ(Lookup(1), u"") << c.name;
        EXPECT_EQ(Lookup(0), u"") << c.name;
        SetDBDisConnect();
    }
    // A zero-length file is an empty database to SQLite.
    std::ofstream(dir_ / "zero.db");
    EXPECT_EQ(Connect(dir_ / "zero.db"), 1);
    EXPECT_EQ(Lookup(), u"");
}

TEST_F(PlacefindInterface, DisconnectWhileDisconnectedDoesNothing) {
    SetDBDisConnect();
    SetDBDisConnect();
    EXPECT_EQ(GetDBConnectStatus(), 0);
}

TEST_F(PlacefindInterface, AnswerBufferIsReused) {
    // Even without a connection the pointer is not null but leads to an empty text, so callers can
    // read it without a check.
    const char16_t* unconnected = GetAddrFromCoord(35.0f, 139.0f, 1);
    ASSERT_NE(unconnected, nullptr);
    EXPECT_EQ(unconnected[0], u'\0');

    ASSERT_EQ(Connect(good_), 1);
    const char16_t* first = GetAddrFromCoord(35.0f, 139.0f, 1);
    EXPECT_EQ(std::u16string(first), u"東京都 千代田区 丸の内付近");
    const char16_t* second = GetAddrFromCoord(35.0f, 139.0f, 0);
    EXPECT_EQ(first, second);
    // Every call returns the same buffer, so first now reads the second answer. A caller that
    // needs an answer for longer must copy it.
    EXPECT_EQ(first, unconnected);
    EXPECT_EQ(std::u16string(first), u"東京都 千代田区 丸の内 1-2");
    const char16_t* nothing = GetAddrFromCoord(-35.0f, 139.0f, 1);
    EXPECT_EQ(nothing, first);
    // A lookup that finds nothing clears the buffer, so an old address cannot pass for the new
    // answer.
    EXPECT_EQ(first[0], u'\0');
}

TEST_F(PlacefindInterface, LongAddressesAreCut) {
    const std::string pair = "\U0001F697";  // two UTF-16 units
    const auto file = dir_ / "long.db";
    // An answer holds at most 511 units, so 600 letters are cut to 511. In the second place the
    // first pair fills units 508 and 509; only one unit is left for the next pair, so it is
    // dropped whole and the text ends at 510 without half a character.
    test::WriteAddressDb(file, {
                                   Place(10.0, 10.0, std::string(600, 'a'), "b", "c"),
                                   // "d x…x ez" is 508 units; the second pair would take units 510 and 511
                                   Place(20.0, 20.0, "d", std::string(503, 'x'), "ez" + pair + pair, std::nullopt),
                               });
    ASSERT_EQ(Connect(file), 1);
    const std::u16string longShort = GetAddrFromCoord(10.0f, 10.0f, 1);
    EXPECT_EQ(longShort, std::u16string(511, u'a'));
    const std::u16string straddling = GetAddrFromCoord(20.0f, 20.0f, 1);
    EXPECT_EQ(straddling.size(), 510u);
    EXPECT_EQ(straddling, u"d " + std::u16string(503, u'x') + u" ez\U0001F697");
}

TEST_F(PlacefindInterface, DecimalCommaLocaleStillFindsAddresses) {
    ASSERT_EQ(Connect(good_), 1);
    test::CommaLocale german;
    // If the locale could not be set, the lookups below would pass without testing anything. With
    // a decimal comma, a number put into query text by locale-aware formatting would read 35,001
    // instead of 35.001.
    ASSERT_TRUE(german.active());
    EXPECT_EQ(Lookup(1), u"東京都 千代田区 丸の内付近");
    EXPECT_EQ(std::u16string(GetAddrFromCoord(35.05f, 139.05f, 0)), u"東京都 千代田区 丸の内 1-2");
}

}  // namespace
}  // namespace lkv
