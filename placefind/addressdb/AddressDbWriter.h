// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an address database in a layout the library reads. The file appears
// complete or not at all: rows go into a temporary file beside it, renamed at
// the end.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lkv::addressdb {

struct AddressRow {
    std::optional<std::string> doName;    // province (prefecture, state)
    std::optional<std::string> siName;    // city or county
    std::optional<std::string> dongName;  // neighbourhood
    std::optional<std::string> bunji;     // lot number
    std::optional<std::string> ho;        // sub-lot number
    double latitude = 0;                  // WGS84_X
    double longitude = 0;                 // WGS84_Y
    std::string countryCode;
    std::string countryName;
    long long population = 0;
};

class AddressDbError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AddressDbLayout {
    // Table ADDR_2TH with a B-tree index on (WGS84_X, WGS84_Y): exact
    // coordinates; a lookup scans the latitude band of its square.
    Table,
    // ADDR_2TH is a view joining table ADDR_POINT to an R*Tree on the two
    // coordinates: a lookup reads only its square. The R*Tree holds 32-bit
    // floats, so every coordinate is stored rounded to the nearest float
    // (about a metre) to keep the view's coordinates exact.
    RTreeView,
};

class AddressDbWriter {
  public:
    // Starts a new database for target; raises AddressDbError.
    explicit AddressDbWriter(std::filesystem::path target, AddressDbLayout layout = AddressDbLayout::Table);
    ~AddressDbWriter();  // an unfinished database is removed
    AddressDbWriter(const AddressDbWriter&) = delete;
    AddressDbWriter& operator=(const AddressDbWriter&) = delete;

    void Add(const AddressRow& row);
    // A line of the ADDR_SOURCE table (where the data comes from, its licence).
    void AddSource(std::string_view key, std::string_view value);
    // Builds the index, closes the file and puts it in place of target.
    void Finish();

  private:
    void Exec(const char* sql);
    [[noreturn]] void Fail(std::string_view what);
    void Discard() noexcept;

    AddressDbLayout layout_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* source_ = nullptr;
    long long nextId_ = 1;
};

}  // namespace lkv::addressdb
