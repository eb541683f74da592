// SPDX-License-Identifier: GPL-3.0-or-later
#include "placefind/addressdb/AddressDbWriter.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace lkv::addressdb {
namespace {

// Follows the table name in both layouts, so the insert's column list fits either. WGS84_X holds
// the latitude and WGS84_Y the longitude.
constexpr const char* kColumns =
    " (ADDR_ID INTEGER PRIMARY KEY,"
    " DO_NAME TEXT, SI_NAME TEXT, DONG_NAME TEXT, BUNJI TEXT, HO TEXT,"
    " WGS84_X REAL NOT NULL, WGS84_Y REAL NOT NULL,"
    " COUNTRY_CODE TEXT, COUNTRY_NAME TEXT, POPULATION INTEGER);";

// KEY is unique: adding the same key twice fails the insert, and with it the whole database.
constexpr const char* kSourceTable = "CREATE TABLE ADDR_SOURCE (KEY TEXT PRIMARY KEY, VALUE TEXT NOT NULL);";

// The lookup bounds both coordinates and orders by both: an index on the pair
// narrows it to one latitude band and answers the longitude test from the index.
constexpr const char* kTableIndex = "CREATE INDEX ADDR_2TH_POSITION ON ADDR_2TH (WGS84_X, WGS84_Y);";

// The view is flattened into the lookup, whose bounds on WGS84_X and WGS84_Y
// then reach the R*Tree as one box.
constexpr const char* kRTreeIndex =
    "CREATE VIRTUAL TABLE ADDR_POSITION USING rtree(ADDR_ID, X0, X1, Y0, Y1);"
    "INSERT INTO ADDR_POSITION SELECT ADDR_ID, WGS84_X, WGS84_X, WGS84_Y, WGS84_Y FROM ADDR_POINT;"
    "CREATE VIEW ADDR_2TH AS SELECT p.ADDR_ID, p.DO_NAME, p.SI_NAME, p.DONG_NAME, p.BUNJI, p.HO,"
    " r.X0 AS WGS84_X, r.Y0 AS WGS84_Y, p.COUNTRY_CODE, p.COUNTRY_NAME, p.POPULATION"
    " FROM ADDR_POSITION r JOIN ADDR_POINT p ON p.ADDR_ID = r.ADDR_ID;";

// Keeps a missing text apart from an empty one: no value is stored as NULL, "" as empty text.
// SQLITE_TRANSIENT makes SQLite copy the bytes, so the row need not outlive the call.
void BindText(sqlite3_stmt* statement, int index, const std::optional<std::string>& text) {
    if (text)
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(statement, index);
}

}  // namespace

// Opens the temporary file, begins one transaction that lasts until Finish, and prepares both
// inserts for reuse. No destructor runs for an object whose constructor raises, so cleaning up
// after an error here rests on Fail.
AddressDbWriter::AddressDbWriter(std::filesystem::path target, AddressDbLayout layout)
    : layout_(layout), target_(std::move(target)) {
    temporary_ = target_;
    // Appended to the full name, "a.db" becoming "a.db.partial", so the file lies in the target's
    // folder and the final rename stays within it.
    temporary_ += ".partial";
    std::error_code ignored;
    // A leftover of an interrupted run would already hold tables and make CREATE TABLE fail.
    std::filesystem::remove(temporary_, ignored);
    if (sqlite3_open_v2(temporary_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        Fail("cannot create " + temporary_.string());
    // A half-built file is thrown away, never used: no journal needed.
    Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536; BEGIN;");
    // In the view layout the name ADDR_2TH must stay free for the view that Finish creates, so the
    // rows go into ADDR_POINT.
    const std::string table = layout_ == AddressDbLayout::Table ? "ADDR_2TH" : "ADDR_POINT";
    Exec(("CREATE TABLE " + table + kColumns).c_str());
    Exec(kSourceTable);
    if (sqlite3_prepare_v2(db_,
                           ("INSERT INTO " + table +
                            " (ADDR_ID, DO_NAME, SI_NAME, DONG_NAME, BUNJI, HO, WGS84_X, WGS84_Y,"
                            " COUNTRY_CODE, COUNTRY_NAME, POPULATION) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                               .c_str(),
                           -1, &insert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO ADDR_SOURCE (KEY, VALUE) VALUES (?,?)", -1, &source_, nullptr) !=
            SQLITE_OK)
        Fail("cannot prepare the inserts");
}

AddressDbWriter::~AddressDbWriter() { Discard(); }

// Statements go first, because sqlite3_close refuses while one is open. Each pointer is cleared as
// it is released, so a second call does nothing, and after a successful Finish, when db_ is null,
// no file is removed.
void AddressDbWriter::Discard() noexcept {
    sqlite3_finalize(std::exchange(insert_, nullptr));
    sqlite3_finalize(std::exchange(source_, nullptr));
    if (db_) {
        sqlite3_close(std::exchange(db_, nullptr));
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

// The error text belongs to the connection, so it is copied before Discard closes it. The writer
// cannot be used afterwards: insert_ is null, and a later Add raises.
void AddressDbWriter::Fail(std::string_view what) {
    std::string message(what);
    if (db_) {
        message += ": ";
        message += sqlite3_errmsg(db_);
    }
    Discard();
    throw AddressDbError(message);
}

void AddressDbWriter::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("statement failed");
}

void AddressDbWriter::Add(const AddressRow& row) {
    if (!insert_) throw AddressDbError("the database is already finished");
    // A statement that has run must be reset before new values can be bound to it.
    sqlite3_reset(insert_);
    // Identifiers run 1, 2, 3 in the order of the calls, so the caller's order of rows is kept in
    // ADDR_ID.
    sqlite3_bind_int64(insert_, 1, nextId_++);
    BindText(insert_, 2, row.doName);
    BindText(insert_, 3, row.siName);
    BindText(insert_, 4, row.dongName);
    BindText(insert_, 5, row.bunji);
    BindText(insert_, 6, row.ho);
    // An R*Tree rounds a lower bound down to a 32-bit float, and the view reads its coordinates
    // from there. Rounding beforehand makes both tables agree: 35.6895 is stored as about
    // 35.6894989 in each.
    const bool rounded = layout_ == AddressDbLayout::RTreeView;
    sqlite3_bind_double(insert_, 7, rounded ? static_cast<double>(static_cast<float>(row.latitude)) : row.latitude);
    sqlite3_bind_double(insert_, 8, rounded ? static_cast<double>(static_cast<float>(row.longitude)) : row.longitude);
    sqlite3_bind_text(insert_, 9, row.countryCode.data(), static_cast<int>(row.countryCode.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 10, row.countryName.data(), static_cast<int>(row.countryName.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert_, 11, row.population);
    // One refused row ends the whole build: Fail removes the temporary file and raises.
    if (sqlite3_step(insert_) != SQLITE_DONE) Fail("cannot insert a row");
}

void AddressDbWriter::AddSource(std::string_view key, std::string_view value) {
    if (!source_) throw AddressDbError("the database is already finished");
    sqlite3_reset(source_);
    sqlite3_bind_text(source_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(source_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(source_) != SQLITE_DONE) Fail("cannot insert a source line");
}

// Call once, after the last Add and AddSource. Until the rename an existing target is untouched.
void AddressDbWriter::Finish() {
    if (!insert_) throw AddressDbError("the database is already finished");
    sqlite3_finalize(std::exchange(insert_, nullptr));
    sqlite3_finalize(std::exchange(source_, nullptr));
    // Needs the rows in place: the R*Tree is filled by one copy from ADDR_POINT, and a row added
    // later would be missing from the view.
    Exec(layout_ == AddressDbLayout::Table ? kTableIndex : kRTreeIndex);
    // Ends the transaction begun in the constructor, then gathers the statistics with which
    // SQLite's planner chooses an index.
    Exec("COMMIT; ANALYZE;");
    if (sqlite3_close(db_) != SQLITE_OK) Fail("cannot close " + temporary_.string());
    // Cleared only after a successful close, so that Fail above can still read the message and
    // remove the file. From here on Discard leaves the file alone, and a failed rename has to
    // remove it itself.
    db_ = nullptr;
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) {
        std::filesystem::remove(temporary_, error);
        throw AddressDbError("cannot put the database in place: " + target_.string());
    }
}

}  // namespace lkv::addressdb
