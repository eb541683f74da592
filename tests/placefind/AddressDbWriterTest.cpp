// SPDX-License-Identifier: GPL-3.0-or-later
// The database writer: a finished file in one piece, or nothing in its place.
#include "PlacefindTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lkv {
namespace {

namespace fs = std::filesystem;
using addressdb::AddressDbError;
using addressdb::AddressDbLayout;
using addressdb::AddressDbWriter;

// Reads in binary mode so that files compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Returns the first column of each row followed by ';', with "NULL" for a null: rows x and null
// give "x;NULL;". A failed open or prepare gives an empty string, so it shows up as a mismatch in
// the caller's comparison.
std::string Query(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(statement, 0);
                result += text ? reinterpret_cast<const char*>(text) : "NULL";
                result += ';';
            }
        // Must come before the close, because sqlite3_close refuses while a statement is
        // unfinished. Both calls accept a null pointer.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(AddressDbWriter, UnfinishedWriteLeavesTheOldFile) {
    test::TempDir dir;
    const auto file = dir / "BRENMAR_ADDR.db";
    test::WriteAddressDb(file, {test::Place(1, 2, "a", "b", "c")});
    const std::string before = Contents(file);
    {
        // The inner block destroys the writer without Finish, so the checks after it see what an
        // abandoned write leaves behind.
        AddressDbWriter writer(file);
        writer.Add(test::Place(3, 4, "d", "e", "f"));
    }  // abandoned
    EXPECT_EQ(Contents(file), before);
    EXPECT_FALSE(fs::exists(dir / "BRENMAR_ADDR.db.partial"));
}

TEST(AddressDbWriter, UnwritableTargetRaises) {
    test::TempDir dir;
    // The constructor itself raises and does not create the missing folders.
    EXPECT_THROW(AddressDbWriter(dir / "no" / "folder" / "x.db"), AddressDbError);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(AddressDbWriter, BothLayoutsHoldTheSameRows) {
    test::TempDir dir;
    for (const AddressDbLayout layout : {AddressDbLayout::Table, AddressDbLayout::RTreeView}) {
        const auto file = dir / (layout == AddressDbLayout::Table ? "table.db" : "rtree.db");
        AddressDbWriter writer(file, layout);
        // The empty third name must come back as an empty string, but the two absent numbers as
        // NULL. The coordinates are exact binary fractions, so they print the same even if a
        // layout keeps them in single precision.
        writer.Add(test::Place(35.5, 139.25, "東京都", "大田区", "", std::nullopt, std::nullopt));
        writer.Add(test::Place(-33.875, 151.125, "NSW", "Sydney", "CBD", "12", "3"));
        writer.AddSource("licence", "test");
        writer.Finish();
        EXPECT_THROW(writer.Add(test::Place(0, 0, "x", "y", "z")), AddressDbError);
        // The same query on ADDR_2TH has to work for both layouts, so a reader need not know which
        // one a file uses.
        EXPECT_EQ(Query(file,
                        "SELECT DO_NAME || '|' || SI_NAME || '|' || DONG_NAME || '|' || "
                        "IFNULL(BUNJI, 'NULL') || '|' || IFNULL(HO, 'NULL') || '|' || WGS84_X || '|' || WGS84_Y "
                        "FROM ADDR_2TH ORDER BY ADDR_ID"),
                  "東京都|大田区||NULL|NULL|35.5|139.25;NSW|Sydney|CBD|12|3|-33.875|151.125;")
            << file;
        EXPECT_EQ(Query(file, "SELECT VALUE FROM ADDR_SOURCE"), "test;");
    }
}

}  // namespace
}  // namespace lkv
