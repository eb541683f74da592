// SPDX-License-Identifier: GPL-3.0-or-later
#include "placefind/CppSQLite3.h"

#include <sqlite3.h>

#include <array>
#include <utility>

namespace lkv {
namespace {

// SQLite may answer SQLITE_SCHEMA again while another connection keeps
// changing the schema; a few fresh prepares are plenty.
constexpr int kSchemaRetries = 5;

// Copies SQLite's message out of the handle, so the text outlives a close that follows. A null
// handle gives empty text.
std::string ConnectionMessage(sqlite3* db) {
    const char* text = db ? sqlite3_errmsg(db) : nullptr;
    return text ? text : "";
}

}  // namespace

// Code 14 with the detail "no file" reads "SQLITE_CANTOPEN[14]: no file".
CppSQLite3Exception::CppSQLite3Exception(int code, std::string_view detail) : code_(code) {
    message_ = errorCodeAsString(code);
    message_ += '[';
    message_ += std::to_string(code);
    message_ += "]: ";
    message_ += detail;
}

const char* CppSQLite3Exception::errorCodeAsString(int code) noexcept {
    // The index is the code itself, so the order must stay: entry 14 is SQLITE_CANTOPEN. Codes
    // outside 0 to 25 go on to the switch.
    static constexpr std::array<const char*, 26> kPrimary = {
        "SQLITE_OK",       "SQLITE_ERROR",      "SQLITE_INTERNAL", "SQLITE_PERM",      "SQLITE_ABORT", "SQLITE_BUSY",
        "SQLITE_LOCKED",   "SQLITE_NOMEM",      "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR", "SQLITE_CORRUPT",
        "SQLITE_NOTFOUND", "SQLITE_FULL",       "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",  "SQLITE_EMPTY", "SQLITE_SCHEMA",
        "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT", "SQLITE_MISMATCH", "SQLITE_MISUSE",    "SQLITE_NOLFS", "SQLITE_AUTH",
        "SQLITE_FORMAT",   "SQLITE_RANGE",
    };
    if (code >= 0 && code < static_cast<int>(kPrimary.size())) return kPrimary[static_cast<std::size_t>(code)];
    switch (code) {
        case SQLITE_ROW: return "SQLITE_ROW";
        case SQLITE_DONE: return "SQLITE_DONE";
        case kCppSQLiteError: return "CPPSQLITE_ERROR";
        default: return "UNKNOWN_ERROR";
    }
}

// Takes over vm, which execQuery has already stepped once; eof means that step found no row. The
// column count is read once here and bounds the later field lookups.
CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* vm, bool eof)
    : db_(db), vm_(vm), eof_(eof), cols_(sqlite3_column_count(vm)), ownVM_(true) {}

// Ownership moves with the pointer: the source's destructor then finalizes nothing, and reading a
// field from it raises the null pointer error.
CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : db_(other.db_),
      vm_(std::exchange(other.vm_, nullptr)),
      eof_(other.eof_),
      cols_(other.cols_),
      ownVM_(std::exchange(other.ownVM_, false)) {}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) {
    if (this == &other) return *this;
    // May raise if the old statement had failed. The other query is then untouched, and this one
    // has already let go of its statement.
    finalize();
    db_ = other.db_;
    vm_ = std::exchange(other.vm_, nullptr);
    eof_ = other.eof_;
    cols_ = other.cols_;
    ownVM_ = std::exchange(other.ownVM_, false);
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() {
    // finalize() can raise, which a destructor must not, so SQLite is called directly and its
    // result dropped.
    if (vm_ && ownVM_) sqlite3_finalize(vm_);
}

void CppSQLite3Query::checkVM() const {
    if (!vm_) throw CppSQLite3Exception(kCppSQLiteError, "Null Virtual Machine pointer");
}

// The comparison is exact, so "address" does not find "ADDRESS". Of two columns with the same name
// the leftmost wins.
int CppSQLite3Query::fieldIndex(std::u16string_view name) const {
    checkVM();
    for (int field = 0; field < cols_; ++field) {
        const auto* column = static_cast<const char16_t*>(sqlite3_column_name16(vm_, field));
        if (column && name == std::u16string_view(column)) return field;
    }
    throw CppSQLite3Exception(kCppSQLiteError, "Invalid field name requested");
}

// The view points into the statement's memory: copy the text before the query is finalized or
// replaced. The end of the result is not checked here, so callers test eof() first.
std::u16string_view CppSQLite3Query::getStringField16(int field) const {
    checkVM();
    if (field < 0 || field >= cols_) throw CppSQLite3Exception(kCppSQLiteError, "Invalid field index requested");
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(vm_, field));
    if (!text) return {};
    // Asked after the text call, which converts to UTF-16, so that the count fits the converted
    // text. It is in bytes without the terminator: 6 bytes give a view of 3 units.
    const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes16(vm_, field));
    return {text, bytes / sizeof(char16_t)};
}

void CppSQLite3Query::finalize() {
    if (!vm_ || !ownVM_) return;
    // The member is cleared before the result is judged, so raising cannot lead to a second
    // finalize of the same statement.
    const int rc = sqlite3_finalize(std::exchange(vm_, nullptr));
    ownVM_ = false;
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, ConnectionMessage(db_));
}

CppSQLite3DB::CppSQLite3DB(CppSQLite3DB&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), busyTimeoutMs_(other.busyTimeoutMs_) {}

CppSQLite3DB& CppSQLite3DB::operator=(CppSQLite3DB&& other) noexcept {
    if (this != &other) {
        // Unlike sqlite3_close, close_v2 does not refuse while statements remain; SQLite frees the
        // connection once the last of them is finalized.
        if (db_) sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        busyTimeoutMs_ = other.busyTimeoutMs_;
    }
    return *this;
}

CppSQLite3DB::~CppSQLite3DB() {
    if (db_) sqlite3_close_v2(db_);
}

// Works on a local handle and stores it at the very end, so a failure leaves db_ as it was. SQLite
// creates a missing file when it can, so a caller that wants an existing one must check
// beforehand.
void CppSQLite3DB::open(const char16_t* path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open16(path, &db);
    if (rc != SQLITE_OK) {
        // SQLite hands out a handle even when opening fails; it only carries the message.
        CppSQLite3Exception error(rc, ConnectionMessage(db));
        sqlite3_close(db);
        throw error;
    }
    // Set before the first read, so that a lock held elsewhere is waited for, by default up to
    // 60000 ms or one minute, instead of failing at once.
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    // SQLite reads nothing until the first statement: read the header and the
    // schema now, so that a file which is no database does not count as opened.
    const int checked = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (checked != SQLITE_OK) {
        CppSQLite3Exception error(checked, ConnectionMessage(db));
        sqlite3_close(db);
        throw error;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = db;
}

bool CppSQLite3DB::close() noexcept {
    if (!db_) return true;
    // Refused while a statement is still unfinalized, so finalize the queries first; db_ stays
    // usable after a refusal.
    if (sqlite3_close(db_) != SQLITE_OK) return false;
    db_ = nullptr;
    return true;
}

CppSQLite3Query CppSQLite3DB::execQuery(const char16_t* sql) {
    for (int attempt = 0;; ++attempt) {
        if (!db_) throw CppSQLite3Exception(kCppSQLiteError, "Database not open");
        sqlite3_stmt* vm = nullptr;
        // The length -1 reads up to the terminator. With no tail pointer passed, a second
        // statement in the text is not run.
        const int prepared = sqlite3_prepare16_v2(db_, sql, -1, &vm, nullptr);
        if (prepared != SQLITE_OK) {
            sqlite3_finalize(vm);
            throw CppSQLite3Exception(prepared, ConnectionMessage(db_));
        }
        if (!vm)  // the text held no statement
            throw CppSQLite3Exception(kCppSQLiteError, "Null Virtual Machine pointer");
        const int stepped = sqlite3_step(vm);
        // The first row is already fetched here, so the caller reads fields without stepping. The
        // returned query now owns vm.
        if (stepped == SQLITE_DONE || stepped == SQLITE_ROW) return CppSQLite3Query(db_, vm, stepped == SQLITE_DONE);
        const int finalized = sqlite3_finalize(vm);
        // Finalizing hands back the error of the failed step. Attempts count from 0, so a lasting
        // schema error is raised after the sixth try.
        if (finalized == SQLITE_SCHEMA && attempt < kSchemaRetries) continue;
        throw CppSQLite3Exception(finalized, ConnectionMessage(db_));
    }
}

}  // namespace lkv
