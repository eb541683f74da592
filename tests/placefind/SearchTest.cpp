// SPDX-License-Identifier: GPL-3.0-or-later
// The widening search: which square answers, which row, in which form.
#include "PlacefindTestSupport.h"

#include "placefind/Placefind.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lkv {
namespace {

using test::Place;

class PlacefindSearch : public ::testing::Test {
  protected:
    void TearDown() override { SetDBDisConnect(); }

    void Use(std::initializer_list<addressdb::AddressRow> rows) {
        SetDBDisConnect();
        const auto file = dir_ / ("search" + std::to_string(++files_) + ".db");
        test::WriteAddressDb(file, rows);
        ASSERT_EQ(SetDBConnect(test::U16(file).c_str()), 1);
    }

    test::TempDir dir_;
    int files_ = 0;
};

constexpr float kLat = 37.5f;
constexpr float kLon = 127.25f;

// One point at an offset from the position: found up to 0.1 degrees on both
// axes, and not beyond.
TEST_F(PlacefindSearch, AnswersUpToTheWidestSquare) {
    const struct {
        double dLat, dLon;
        bool found;
    } cases[] = {
        {0.0, 0.0, true},      {0.003, -0.003, true}, {0.006, 0.0, true},      {0.03, 0.03, true},
        {-0.07, 0.0, true},    {0.0, 0.0999, true},   {0.0999, -0.0999, true}, {0.1002, 0.0, false},
        {0.0, -0.1002, false}, {0.2, 0.2, false},     {5.0, 5.0, false},
    };
    for (const auto& c : cases) {
        const double lat = static_cast<double>(kLat) + c.dLat;
        const double lon = static_cast<double>(kLon) + c.dLon;
        Use({Place(lat, lon, "A", "B", "C")});
        EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 1)), c.found ? u"A B C付近" : u"")
            << c.dLat << ", " << c.dLon;
    }
}

// The first square that holds any row answers, even when a nearer row lies
// outside it on one axis.
TEST_F(PlacefindSearch, EachSquareBoundsBothAxes) {
    const struct {
        double nearLat, nearLon;    // the nearer row, outside the first square on one axis
        double innerLat, innerLon;  // a farther row inside it
    } cases[] = {
        {0.0, 0.0045, 0.0039, 0.0039},
        {-0.0045, 0.0, -0.0039, -0.0039},
        {0.0001, -0.0041, 0.0035, 0.0035},
    };
    const double lat = static_cast<double>(kLat);
    const double lon = static_cast<double>(kLon);
    for (const auto& c : cases) {
        Use({Place(lat + c.nearLat, lon + c.nearLon, "near", "x", "y"),
             Place(lat + c.innerLat, lon + c.innerLon, "inner", "x", "y")});
        EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 1)), u"inner x y付近") << c.nearLat;
    }
    // Within one square, the smallest sum of absolute differences wins.
    Use({Place(lat + 0.02, lon + 0.0, "sum 0.020", "x", "y"), Place(lat + 0.011, lon - 0.008, "sum 0.019", "x", "y"),
         Place(lat - 0.015, lon + 0.015, "sum 0.030", "x", "y")});
    EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 1)), u"sum 0.019 x y付近");
}

// A NULL lot or sub-lot makes the whole full form NULL: that attempt is empty
// and the search widens, but the same nearest row answers every wider square.
TEST_F(PlacefindSearch, MissingLotOrSubLotEmptiesTheFullForm) {
    const double lat = static_cast<double>(kLat);
    const double lon = static_cast<double>(kLon);
    const struct {
        std::optional<std::string> bunji, ho;
    } cases[] = {{std::nullopt, "2"}, {"1", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        Use({Place(lat + 0.001, lon, "near", "x", "y", c.bunji, c.ho),
             Place(lat + 0.05, lon, "far", "x", "y", "7", "8")});
        EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 0)), u"");
        EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 1)), u"near x y付近");
        // From where the complete row is nearer, the full form answers.
        EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat + 0.05f, kLon, 0)), u"far x y 7-8");
    }
}

// In the short form a NULL name still gets the suffix, which is not empty
// text: the search stops there.
TEST_F(PlacefindSearch, ShortFormOfANullNameIsTheSuffixAlone) {
    const double lat = static_cast<double>(kLat);
    const double lon = static_cast<double>(kLon);
    addressdb::AddressRow noDong = Place(lat + 0.001, lon, "near", "x", "y");
    noDong.dongName.reset();
    Use({noDong, Place(lat + 0.05, lon, "far", "x", "y")});
    EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 1)), u"付近");
    EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat + 0.05f, kLon, 1)), u"far x y付近");
}

// The short form names each place of the row once, the country first where
// the table has it, and closes with the suffix; the full form stays as it was.
TEST_F(PlacefindSearch, ShortFormNamesEachPlaceOnceWithItsCountry) {
    const double lat = static_cast<double>(kLat);
    const double lon = static_cast<double>(kLon);
    const struct {
        const char* country;
        const char* doName;
        const char* siName;
        const char* dongName;
        const char16_t* shortForm;
    } cases[] = {
        {"日本", "東京都", "東京都", "", u"日本 東京都付近"},
        {"日本", "神奈川県", "相模原市", "緑区", u"日本 神奈川県 相模原市 緑区付近"},
        {"", "東京都", "東京都", "", u"東京都付近"},
        {"シンガポール", "シンガポール", "シンガポール", "", u"シンガポール付近"},
        {"英国", "イングランド", "ヨーク", "", u"英国 イングランド ヨーク付近"},
        {"Deutschland", "Bayern", "München", "Bayern", u"Deutschland Bayern München付近"},
        {"Italia", " Lazio ", "Roma", "", u"Italia Lazio Roma付近"},
        {"", "", "", "", u"付近"},
    };
    for (const auto& c : cases) {
        addressdb::AddressRow row = Place(lat, lon, c.doName, c.siName, c.dongName);
        row.countryName = c.country;
        Use({row});
        EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 1)), c.shortForm) << c.doName << " " << c.siName;
    }
    addressdb::AddressRow lot = Place(lat, lon, "東京都", "東京都", "丸の内", "1", "9");
    lot.countryName = "日本";
    Use({lot});
    EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 0)), u"東京都 東京都 丸の内 1-9");
}

// A table without a country column (the original layout) still answers.
TEST_F(PlacefindSearch, ShortFormWithoutACountryColumn) {
    SetDBDisConnect();
    const auto file = dir_ / "nocountry.db";
    test::WriteRawDb(file,
                     "CREATE TABLE ADDR_2TH (DO_NAME TEXT, SI_NAME TEXT, DONG_NAME TEXT, BUNJI TEXT, HO TEXT,"
                     " WGS84_X REAL, WGS84_Y REAL);"
                     "INSERT INTO ADDR_2TH VALUES ('서울특별시', '서울특별시', '중구', '1', '2', 37.5, 127.25);");
    ASSERT_EQ(SetDBConnect(test::U16(file).c_str()), 1);
    EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 1)), u"서울특별시 중구付近");
    EXPECT_EQ(std::u16string(GetAddrFromCoord(kLat, kLon, 0)), u"서울특별시 서울특별시 중구 1-2");
}

TEST_F(PlacefindSearch, NegativeCoordinates) {
    Use({Place(-33.45, -70.66, "Región Metropolitana", "Santiago", "Centro", "120", "3"),
         Place(-33.5, 151.2, "New South Wales", "Sydney", "CBD"),
         Place(40.7, -74.0, "New York", "New York", "Manhattan"), Place(-0.0005, -0.0005, "Null Island", "x", "y")});
    EXPECT_EQ(std::u16string(GetAddrFromCoord(-33.46f, -70.65f, 0)), u"Región Metropolitana Santiago Centro 120-3");
    EXPECT_EQ(std::u16string(GetAddrFromCoord(-33.55f, 151.25f, 1)), u"New South Wales Sydney CBD付近");
    EXPECT_EQ(std::u16string(GetAddrFromCoord(40.75f, -74.05f, 1)), u"New York Manhattan付近");
    EXPECT_EQ(std::u16string(GetAddrFromCoord(0.001f, 0.001f, 1)), u"Null Island x y付近");
    EXPECT_EQ(std::u16string(GetAddrFromCoord(33.45f, 70.66f, 1)), u"");
}

// The square is built from the float's own value, not the decimal the caller
// had in mind: 37.1234567 travels as 37.123455.
TEST_F(PlacefindSearch, SquaresFollowThe32BitPosition) {
    const float lat = 37.1234567f;
    char printed[32];
    std::snprintf(printed, sizeof printed, "%f", static_cast<double>(lat));
    ASSERT_STREQ(printed, "37.123455");
    const double lon = 127.0;
    // Inside the first square only if the position were the decimal 37.1234567.
    const double edge = 37.123455 + 0.004 + 0.000001;
    ASSERT_LE(edge, 37.1234567 + 0.004);
    Use({Place(edge, lon, "edge", "x", "y"), Place(37.123455 - 0.0039, lon - 0.0039, "inside", "x", "y")});
    EXPECT_EQ(std::u16string(GetAddrFromCoord(lat, static_cast<float>(lon), 1)), u"inside x y付近");
}

}  // namespace
}  // namespace lkv
