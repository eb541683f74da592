// SPDX-License-Identifier: GPL-3.0-or-later
// Thin RAII wrapper over one SQLite connection and one prepared statement,
// with the error object used inside the library. Text is UTF-16.
#pragma once

#include <exception>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lkv {

// Code of the library's own errors.
inline constexpr int kCppSQLiteError = 1000;

class CppSQLite3Exception : public std::exception {
  public:
    // The message reads "<code name>[<code>]: <detail>".
    CppSQLite3Exception(int code, std::string_view detail);

    int errorCode() const noexcept { return code_; }
    const char* errorMessage() const noexcept { return message_.c_str(); }
    const char* what() const noexcept override { return message_.c_str(); }

    // SQLite's primary code names for 0..25, 100 and 101, "CPPSQLITE_ERROR"
    // for 1000, "UNKNOWN_ERROR" otherwise.
    static const char* errorCodeAsString(int code) noexcept;

  private:
    int code_;
    std::string message_;
};

// A prepared statement positioned on its first row (or at the end).
class CppSQLite3Query {
  public:
    CppSQLite3Query() = default;
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* vm, bool eof);
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    // Finalizes this query's own statement first, then takes over the other's.
    CppSQLite3Query& operator=(CppSQLite3Query&& other);
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    ~CppSQLite3Query();

    bool eof() const noexcept { return eof_; }
    int numFields() const noexcept { return cols_; }
    bool hasStatement() const noexcept { return vm_ != nullptr; }
    bool ownsStatement() const noexcept { return ownVM_ && vm_ != nullptr; }
    sqlite3* connection() const noexcept { return db_; }

    // Index of the column named exactly so; raises "Invalid field name requested".
    int fieldIndex(std::u16string_view name) const;
    // The column of the current row as UTF-16; NULL reads as empty text.
    std::u16string_view getStringField16(int field) const;
    // Finalizes an owned statement; raises SQLite's code on failure.
    void finalize();

  private:
    void checkVM() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* vm_ = nullptr;
    bool eof_ = true;
    int cols_ = 0;
    bool ownVM_ = false;
};

// One SQLite connection.
class CppSQLite3DB {
  public:
    CppSQLite3DB() = default;
    CppSQLite3DB(CppSQLite3DB&& other) noexcept;
    // Closes this connection's own handle first (the caller has finalized its
    // statements), then takes over the other's.
    CppSQLite3DB& operator=(CppSQLite3DB&& other) noexcept;
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    ~CppSQLite3DB();

    // UTF-16 open, the busy time-out, then a read of the header and schema.
    // Raises SQLite's code and message; the old handle then stays.
    void open(const char16_t* path);
    // False when SQLite refuses (the handle then stays open).
    bool close() noexcept;
    bool isOpen() const noexcept { return db_ != nullptr; }
    int busyTimeout() const noexcept { return busyTimeoutMs_; }

    // Prepares the whole text and steps once.
    CppSQLite3Query execQuery(const char16_t* sql);

  private:
    sqlite3* db_ = nullptr;
    int busyTimeoutMs_ = 60000;
};

}  // namespace lkv
