// SPDX-License-Identifier: GPL-3.0-or-later
// The library's inside: statement text, buffers, the SQLite wrapper.
#include "PlacefindTestSupport.h"

#include "placefind/AddressStatement.h"
#include "placefind/CPlacefindApp.h"
#include "placefind/CppSQLite3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace lkv {
namespace {

// Checks the statement builder, the buffer copy, the exception text and the SQLite wrapper
// directly, without going through the exported functions. Statements are built as UTF-16 but hold
// only ASCII here, so they are narrowed unit by unit and compared with plain literals. Expected
// numbers come from the C library's printf or from fixed strings. The wrapper tests use in-memory
// databases, apart from the one that opens a text file.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Follows the current locale, so it serves both as the reference for coordinates and as the probe
// that a comma locale is in force.
std::string PrintfFixed(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(AddressStatement, ShortFormReadsAsGiven) {
    // Both 37.5 and 127.25 are exact in binary, so the six decimals show no float rounding.
    EXPECT_EQ(Narrow(AddressStatement(37.5f, 127.25f, 0.004, true)),
              "SELECT DO_NAME || ' ' || SI_NAME || ' ' || DONG_NAME AS ADDRESS FROM ADDR_2TH "
              "WHERE WGS84_X BETWEEN 37.500000-0.0040 AND 37.500000+0.0040 "
              "AND WGS84_Y BETWEEN 127.250000-0.0040 AND 127.250000+0.0040 "
              "ORDER BY ABS(WGS84_X-37.500000) + ABS(WGS84_Y-127.250000) LIMIT 0, 1 ");
}

// The short form's names, read one by one, follow ADDRESS in the select piece.
TEST(AddressStatement, ExtraColumnsFollowTheAddress) {
    // The extra text goes in directly after ADDRESS, so the caller supplies the leading comma.
    EXPECT_EQ(Narrow(AddressStatement(37.5f, 127.25f, 0.004, true, ", DO_NAME, COUNTRY_NAME")),
              "SELECT DO_NAME || ' ' || SI_NAME || ' ' || DONG_NAME AS ADDRESS, DO_NAME, COUNTRY_NAME FROM ADDR_2TH "
              "WHERE WGS84_X BETWEEN 37.500000-0.0040 AND 37.500000+0.0040 "
              "AND WGS84_Y BETWEEN 127.250000-0.0040 AND 127.250000+0.0040 "
              "ORDER BY ABS(WGS84_X-37.500000) + ABS(WGS84_Y-127.250000) LIMIT 0, 1 ");
}

TEST(AddressStatement, FullFormJoinsLotAndSubLot) {
    // Negative coordinates need parentheses after the minus in ORDER BY: "WGS84_X--33.500000"
    // would start an SQL comment and drop the rest of the line. After BETWEEN the bare sign is
    // fine.
    const std::string text = Narrow(AddressStatement(-33.5f, -70.25f, 0.1, false));
    EXPECT_EQ(text,
              "SELECT DO_NAME || ' ' || SI_NAME || ' ' || DONG_NAME || ' ' || BUNJI || '-' || HO AS ADDRESS "
              "FROM ADDR_2TH WHERE WGS84_X BETWEEN -33.500000-0.1000 AND -33.500000+0.1000 "
              "AND WGS84_Y BETWEEN -70.250000-0.1000 AND -70.250000+0.1000 "
              "ORDER BY ABS(WGS84_X-(-33.500000)) + ABS(WGS84_Y-(-70.250000)) LIMIT 0, 1 ");
    // Below a millionth, the sign still shows.
    EXPECT_NE(Narrow(AddressStatement(-1e-7f, 1e-7f, 0.004, true))
                  .find("ORDER BY ABS(WGS84_X-(-0.000000)) + ABS(WGS84_Y-0.000000) "),
              std::string::npos);
}

// Each coordinate is the float's own value printed with six decimals.
TEST(AddressStatement, CoordinatesArePrintedFromTheFloat) {
    // The values include some that a float or six decimals cannot hold: 179.999999f is stored as
    // 180 and prints as 180.000000, and 1e-7f prints as 0.000000.
    const float cases[] = {37.566536f, 37.1234567f, -0.000001f, 179.999999f, -89.9999f, 0.0f, 1e-7f};
    for (const float value : cases) {
        const std::string expected = PrintfFixed(static_cast<double>(value), "%f");
        const std::string text = Narrow(AddressStatement(value, value, 0.016, true));
        EXPECT_NE(text.find("BETWEEN " + expected + "-0.0160 AND " + expected + "+0.0160"), std::string::npos)
            << value << " -> " << text;
        // Checking the formatter by itself tells a wrong number from a wrongly assembled
        // statement.
        EXPECT_EQ(FixedText(static_cast<double>(value), 6), expected);
    }
    // Literal results pin down printf itself, so that the reference and the builder cannot be
    // wrong together.
    EXPECT_EQ(PrintfFixed(static_cast<double>(37.566536f), "%f"), "37.566536");
    EXPECT_EQ(PrintfFixed(static_cast<double>(37.1234567f), "%f"), "37.123455");
}

TEST(AddressStatement, HalfWidthsHaveFourDecimals) {
    const std::string expected[] = {"0.0040", "0.0080", "0.0160", "0.0320", "0.0640", "0.1000"};
    // The loop runs over the library's widths, so expected must hold a string for each of them.
    for (std::size_t i = 0; i < kSearchHalfWidths.size(); ++i)
        EXPECT_EQ(FixedText(kSearchHalfWidths[i], 4), expected[i]);
}

TEST(AddressStatement, DecimalCommaLocaleDoesNotReachTheText) {
    // The reference text has to be built before the locale changes; afterwards both sides would be
    // made under the same locale.
    const std::string inC = Narrow(AddressStatement(35.681236f, 139.767125f, 0.032, false));
    test::CommaLocale german;
    // Without an active comma locale the comparison below would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(german.active());
    EXPECT_EQ(PrintfFixed(35.5, "%f"), "35,500000");  // the locale is really in force
    EXPECT_EQ(Narrow(AddressStatement(35.681236f, 139.767125f, 0.032, false)), inC);
}

TEST(CopyAddressText, CutsAtACharacterBoundary) {
    const std::u16string pair = u"\U0001F697";  // one character, two units
    struct Case {
        std::u16string text;
        std::size_t kept;
    };
    // The buffer keeps at most 511 units and the terminator. With 510 letters a pair would need
    // units 511 and 512, so it is dropped whole; with 509 it ends exactly at 511 and only the "b"
    // is lost.
    const Case cases[] = {
        {u"", 0},
        {u"東京都 千代田区 丸の内付近", 14},
        {std::u16string(511, u'a'), 511},
        {std::u16string(512, u'a'), 511},
        {std::u16string(2000, u'a'), 511},
        {std::u16string(510, u'a') + pair, 510},         // the pair would straddle the end
        {std::u16string(509, u'a') + pair + u"b", 511},  // the pair fits whole
    };
    for (const Case& c : cases) {
        AddressBuffer buffer;
        // With no zero left in the buffer beforehand, the string read back ends only where the
        // copy wrote its terminator.
        buffer.fill(u'x');
        CopyAddressText(c.text, buffer);
        const std::u16string copied(buffer.data());
        EXPECT_EQ(copied.size(), c.kept) << c.text.size();
        EXPECT_EQ(copied, c.text.substr(0, c.kept));
    }
}

TEST(CppSQLite3Exception, MessageNamesTheCode) {
    struct Case {
        int code;
        const char* detail;
        const char* message;
    };
    // Names run out between 25 and 26, and 100, 101 and the wrapper's own 1000 are named apart
    // from that run. The number in brackets is always the code as given, even when the name is
    // unknown.
    const Case cases[] = {
        {0, "", "SQLITE_OK[0]: "},
        {1, "no such table: ADDR_2TH", "SQLITE_ERROR[1]: no such table: ADDR_2TH"},
        {17, "x", "SQLITE_SCHEMA[17]: x"},
        {25, "x", "SQLITE_RANGE[25]: x"},
        {26, "x", "UNKNOWN_ERROR[26]: x"},
        {100, "x", "SQLITE_ROW[100]: x"},
        {101, "x", "SQLITE_DONE[101]: x"},
        {kCppSQLiteError, "Database not open", "CPPSQLITE_ERROR[1000]: Database not open"},
        {-1, "x", "UNKNOWN_ERROR[-1]: x"},
        {266, "x", "UNKNOWN_ERROR[266]: x"},  // extended codes have no name of their own
    };
    for (const Case& c : cases) {
        const CppSQLite3Exception error(c.code, c.detail);
        EXPECT_EQ(error.errorCode(), c.code);
        EXPECT_STREQ(error.errorMessage(), c.message);
    }
}

// Returns -1 when the action does not throw, a value none of the callers expects; other exception
// types pass through.
int ErrorCodeOf(auto&& action) {
    try {
        action();
    } catch (const CppSQLite3Exception& error) {
        return error.errorCode();
    }
    return -1;
}

TEST(CppSQLite3DB, QueriesNeedAnOpenHandle) {
    CppSQLite3DB db;
    EXPECT_EQ(db.busyTimeout(), 60000);
    // Written out because ErrorCodeOf gives only the code, and the message is checked here as
    // well.
    try {
        db.execQuery(u"SELECT 1");
        FAIL() << "no error";
    } catch (const CppSQLite3Exception& error) {
        EXPECT_EQ(error.errorCode(), kCppSQLiteError);
        EXPECT_STREQ(error.errorMessage(), "CPPSQLITE_ERROR[1000]: Database not open");
    }
}

TEST(CppSQLite3DB, RowsColumnsAndErrors) {
    CppSQLite3DB db;
    db.open(u":memory:");
    ASSERT_TRUE(db.isOpen());

    // ADDRESS stands second on purpose, so a lookup that just returned the first column would
    // fail.
    CppSQLite3Query row = db.execQuery(u"SELECT 'x' AS OTHER, '東京' AS ADDRESS, NULL AS EMPTY");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.numFields(), 3);
    EXPECT_EQ(row.fieldIndex(u"ADDRESS"), 1);
    EXPECT_EQ(row.getStringField16(1), u"東京");
    EXPECT_EQ(row.getStringField16(row.fieldIndex(u"EMPTY")), u"");
    EXPECT_EQ(ErrorCodeOf([&] { row.fieldIndex(u"address"); }), kCppSQLiteError);  // names are exact

    // A query without rows is at its end at once but still holds its statement until it is
    // finalized or destroyed.
    CppSQLite3Query none = db.execQuery(u"SELECT 1 WHERE 0");
    EXPECT_TRUE(none.eof());
    EXPECT_TRUE(none.ownsStatement());

    // A syntax error and a missing table carry SQLite's own code 1. Empty text compiles to no
    // statement without an SQLite error, so the wrapper reports its own code.
    EXPECT_EQ(ErrorCodeOf([&] { db.execQuery(u"SELECT FROM nowhere"); }), 1);
    EXPECT_EQ(ErrorCodeOf([&] { db.execQuery(u"SELECT * FROM ADDR_2TH"); }), 1);
    EXPECT_EQ(ErrorCodeOf([&] { db.execQuery(u""); }), kCppSQLiteError);
}

TEST(CppSQLite3Query, AssignmentHandsTheStatementOver) {
    CppSQLite3DB db;
    db.open(u":memory:");
    // The assignment has to finalize this old statement; left live, it would keep the last close
    // from succeeding.
    CppSQLite3Query target = db.execQuery(u"SELECT 'old' AS ADDRESS");
    CppSQLite3Query source = db.execQuery(u"SELECT 'new' AS ADDRESS, 2");
    target = std::move(source);
    EXPECT_FALSE(source.hasStatement());
    EXPECT_FALSE(source.ownsStatement());
    ASSERT_TRUE(target.ownsStatement());
    // Two columns, where the old statement had one, show that the column count moved along with
    // the statement.
    EXPECT_EQ(target.numFields(), 2);
    EXPECT_EQ(target.getStringField16(0), u"new");
    EXPECT_EQ(ErrorCodeOf([&] { source.fieldIndex(u"ADDRESS"); }), kCppSQLiteError);
    // A live statement keeps the connection from closing; once it is gone, close succeeds.
    EXPECT_FALSE(db.close());
    target.finalize();
    EXPECT_FALSE(target.hasStatement());
    EXPECT_TRUE(db.close());
    EXPECT_FALSE(db.isOpen());
}

TEST(CppSQLite3DB, OpenRefusesAFileThatIsNoDatabase) {
    test::TempDir dir;
    const auto file = dir / "text.db";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("This is a plain text file, long enough to hold a database header: 0123456789abcdef.\n", out);
    std::fclose(out);
    CppSQLite3DB db;
    // SQLite reads the header only on first access, so plain opening would accept this file; the
    // refusal shows that open also makes SQLite read it.
    EXPECT_EQ(ErrorCodeOf([&] { db.open(file.u16string().c_str()); }), 26);  // SQLITE_NOTADB
    EXPECT_FALSE(db.isOpen());
}

}  // namespace
}  // namespace lkv
