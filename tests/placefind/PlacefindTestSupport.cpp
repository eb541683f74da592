// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacefindTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

// Builds address databases for the suites, counts open descriptors and puts the process into a
// decimal-comma locale. A database comes either from the writer, row by row and then finished, or
// from raw SQL where the layout itself is under test. The locale is compiled by localedef into a
// folder shared by all CommaLocale objects, and each object points LOCPATH at it for its lifetime.
// Raw database errors throw, while locale errors are recorded as test failures.
extern char** environ;

namespace lkv::test {

namespace fs = std::filesystem;

addressdb::AddressRow Place(double latitude, double longitude, std::string doName, std::string siName,
                            std::string dongName, std::optional<std::string> bunji, std::optional<std::string> ho) {
    addressdb::AddressRow row;
    row.latitude = latitude;
    row.longitude = longitude;
    row.doName = std::move(doName);
    row.siName = std::move(siName);
    row.dongName = std::move(dongName);
    row.bunji = std::move(bunji);
    row.ho = std::move(ho);
    return row;
}

void WriteAddressDb(const fs::path& file, std::initializer_list<addressdb::AddressRow> rows) {
    addressdb::AddressDbWriter writer(file);
    for (const auto& row : rows) writer.Add(row);
    writer.Finish();
}

void WriteRawDb(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + file.string());
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before its buffer is freed, and the database is closed before the
    // throw, so a failed statement leaks neither.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("SQL failed: " + message);
}

std::u16string U16(const fs::path& file) { return file.u16string(); }

int OpenDescriptorsOn(const fs::path& file) {
    // The links under /proc/self/fd show resolved paths, so the file is resolved too; canonical
    // throws if the file does not exist.
    const fs::path target = fs::canonical(file);
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // With the error code, an entry that cannot be read is skipped instead of ending the count
        // with an exception.
        const fs::path linked = fs::read_symlink(entry.path(), error);
        if (!error && linked == target) ++count;
    }
    return count;
}

namespace {

// Compiled once per process into a folder removed when the process ends.
fs::path CompiledLocaleFolder() {
    static const TempDir folder;
    // The static runs the compilation on the first call and keeps its result, so a failure is
    // remembered and not tried again.
    static const bool compiled = [] {
        const std::string out = (folder.path() / "de_DE.UTF-8").string();
        std::string tool = "localedef", input = "-i", german = "de_DE", charmapFlag = "-f", charmap = "UTF-8";
        char* argv[] = {tool.data(),    input.data(),
                        german.data(),  charmapFlag.data(),
                        charmap.data(), const_cast<char*>(out.c_str()),
                        nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "localedef", nullptr, nullptr, argv, environ) != 0) return false;
        waitpid(child, &status, 0);
        // localedef may warn (exit 1) and still write a usable locale.
        return fs::exists(out + "/LC_NUMERIC");
    }();
    return compiled ? folder.path() : fs::path();
}

}  // namespace

CommaLocale::CommaLocale() {
    const fs::path folder = CompiledLocaleFolder();
    if (folder.empty()) {
        ADD_FAILURE() << "localedef could not compile de_DE.UTF-8 (package locales)";
        return;
    }
    // LOCPATH has to be set before setlocale, which looks there for the compiled locale.
    setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        ADD_FAILURE() << "the compiled de_DE.UTF-8 locale does not load";
        return;
    }
    char text[32];
    // A loaded locale is not proof enough: 0.5 must really print as "0,5" before active_ becomes
    // true.
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    active_ = std::string_view(text) == "0,5";
    if (!active_) ADD_FAILURE() << "the German locale writes " << text;
}

// Leaves the process in the C locale with LOCPATH unset, whatever held before, and also after a
// constructor that returned early.
CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace lkv::test
