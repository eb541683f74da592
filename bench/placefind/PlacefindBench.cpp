// SPDX-License-Identifier: GPL-3.0-or-later
// placefind_bench [--lookups N] [--scan-lookups N] [--rows N] [--seed N]
//
// Times GetAddrFromCoord (short form, as the player asks) at random positions
// on the shipped database and on a generated one of 1,000,000 rows spread over
// Japan, in both database layouts, and the same six-square search with the
// index turned off ("NOT INDEXED", a full scan of the table per square) as
// the peer. Prints the median and 99th percentile per call and their ratios.
#include "placefind/AddressStatement.h"
#include "placefind/CPlacefindApp.h"
#include "placefind/Placefind.h"
#include "placefind/addressdb/AddressDbWriter.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace lkv::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measures address lookups through the library and checks them against an unindexed search of the
// same database file. Run connects the library to one database at a time, lets TimeLibrary record
// both timings and answers, disconnects, and then has TimeScan repeat the first of those positions
// over its own SQLite connection. Answers are matched by index, so scanned positions must be a
// prefix of the looked-up ones. The shipped database comes first, then two generated files with
// equal rows in different layouts. One seed drives positions and rows, which makes a run
// repeatable.
struct Options {
    int lookups = 10000;
    // A scanned lookup can read the whole table once per square, hence far fewer of them.
    int scanLookups = 200;
    long rows = 1000000;
    unsigned seed = 20261222;
};

struct Position {
    float lat, lon;
};

struct Area {
    float lat0, lat1, lon0, lon1;
};

// Japan's main islands and the seas between them.
constexpr Area kJapan = {30.0f, 46.0f, 129.0f, 146.0f};

struct Figures {
    double median = 0, p99 = 0;  // milliseconds per call
    int found = 0;
};

// Sorts the caller's vector in place, and it must not be empty. For 10,000 samples the median is
// element 5000 and the 99th percentile element 9900.
Figures Summarise(std::vector<double>& ms, int found) {
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    f.found = found;
    return f;
}

// The engine is passed by reference, so each call continues the sequence. Adding or reordering
// calls in Run changes all later positions for the same seed.
std::vector<Position> RandomPositions(int count, Area area, std::mt19937& random) {
    std::uniform_real_distribution<float> lat(area.lat0, area.lat1), lon(area.lon0, area.lon1);
    std::vector<Position> positions(static_cast<std::size_t>(count));
    for (auto& p : positions) p = {lat(random), lon(random)};
    return positions;
}

// Replaces the contents of answers, so that answers[i] belongs to positions[i]. The text is copied
// after the clock stops, which keeps the copy out of the figure and still happens before the next
// call into the library.
Figures TimeLibrary(const std::vector<Position>& positions, std::vector<std::u16string>& answers) {
    std::vector<double> ms;
    ms.reserve(positions.size());
    answers.clear();
    int found = 0;
    for (const Position& p : positions) {
        const auto start = Clock::now();
        const char16_t* text = GetAddrFromCoord(p.lat, p.lon, 1);
        const auto end = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        answers.emplace_back(text);
        found += text[0] != u'\0';
    }
    return Summarise(ms, found);
}

// The library's search, statement for statement, with the index switched off.
std::u16string ScanSearch(sqlite3* db, Position p) {
    // Squares are tried in the order of kSearchHalfWidths and the first row found ends the search.
    // A position with no address nearby therefore costs a scan for every square.
    for (const double w : kSearchHalfWidths) {
        std::u16string sql = AddressStatement(p.lat, p.lon, w, true);
        // 14 is the length of "FROM ADDR_2TH " with its trailing space. If AddressStatement
        // stopped producing exactly that text, find would return npos and replace would throw
        // std::out_of_range.
        sql.replace(sql.find(u"FROM ADDR_2TH "), 14, u"FROM ADDR_2TH NOT INDEXED ");
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare16_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return {};
        std::u16string text;
        const bool row = sqlite3_step(statement) == SQLITE_ROW;
        if (row) {
            // The column's memory belongs to the statement, so the text has to be copied before
            // sqlite3_finalize. A NULL column is taken as empty text.
            const auto* column = static_cast<const char16_t*>(sqlite3_column_text16(statement, 0));
            text = column ? column : u"";
            text += kVicinitySuffix;
        }
        sqlite3_finalize(statement);
        // Tested only after the finalize, so the statement is released whether or not a row came
        // back.
        if (row) return text;
    }
    return {};
}

Figures TimeScan(const fs::path& file, const std::vector<Position>& positions,
                 const std::vector<std::u16string>& answers, int& disagreements) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<double> ms;
    int found = 0;
    // Reset here because Run passes the same counter for both databases.
    disagreements = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto start = Clock::now();
        const std::u16string text = ScanSearch(db, positions[i]);
        const auto end = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        found += !text.empty();
        // answers must be at least as long as positions and in the same order, or unrelated texts
        // are compared.
        disagreements += text != answers[i];
    }
    sqlite3_close(db);
    return Summarise(ms, found);
}

// The two answered counts can cover different numbers of lookups and are not directly comparable;
// the differ count is taken position by position. A scan median of 40 ms over a library median of
// 0.1 ms prints as x400.0.
void Report(const char* name, long rows, int lookups, const Figures& indexed, int scanLookups, const Figures& scan,
            int disagreements) {
    std::printf("%s (%ld rows)\n", name, rows);
    std::printf("  library, indexed  %6d lookups: median %9.4f ms  p99 %9.4f ms  (%d answered)\n", lookups,
                indexed.median, indexed.p99, indexed.found);
    std::printf("  full scan         %6d lookups: median %9.4f ms  p99 %9.4f ms  (%d answered, %d differ)\n",
                scanLookups, scan.median, scan.p99, scan.found, disagreements);
    std::printf("  full scan / library: median x%.1f, p99 x%.1f\n\n", scan.median / indexed.median,
                scan.p99 / indexed.p99);
}

// Rows spread evenly over Japan's box; the same seed gives the same rows.
void Generate(const fs::path& file, addressdb::AddressDbLayout layout, long rows, unsigned seed) {
    // A private engine, not the one in Run, so that both layouts receive the same rows however
    // many numbers were drawn before.
    std::mt19937 random(seed);
    addressdb::AddressDbWriter writer(file, layout);
    // Floats' values, which both layouts store exactly.
    std::uniform_real_distribution<float> lat(kJapan.lat0, kJapan.lat1), lon(kJapan.lon0, kJapan.lon1);
    std::uniform_int_distribution<int> lot(1, 999);
    for (long i = 0; i < rows; ++i) {
        addressdb::AddressRow row;
        // Names cycle at different lengths: row 50 becomes 県3, 市50, 町50. The 町 name carries the
        // row number itself, so no two rows share it.
        row.doName = "県" + std::to_string(i % 47);
        row.siName = "市" + std::to_string(i % 1741);
        row.dongName = "町" + std::to_string(i);
        row.bunji = std::to_string(lot(random));
        row.ho = std::to_string(lot(random));
        row.latitude = lat(random);
        row.longitude = lon(random);
        row.countryCode = "JP";
        writer.Add(row);
    }
    writer.Finish();
}

// Returns 0 when the file does not open or the query fails. Finalizing a null statement is a
// harmless no-op in SQLite, so a failed prepare needs no branch of its own.
long RowCount(const fs::path& file) {
    sqlite3* db = nullptr;
    long count = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ADDR_2TH", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = static_cast<long>(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

int Run(const Options& options) {
    std::mt19937 random(options.seed);

    // The shipped database, beside the library.
    if (SetDBConnectA() != 1) {
        std::fprintf(stderr, "placefind_bench: the shipped database does not open (build placefind_address_db)\n");
        return 1;
    }
    // Has to be the same file that SetDBConnectA opened, otherwise the differ count would compare
    // two databases.
    const fs::path shipped = fs::canonical("/proc/self/exe").parent_path() / "Address_DB" / "BRENMAR_ADDR.db";
    // Half the positions in Japan, half anywhere on land or sea.
    std::vector<Position> positions = RandomPositions(options.lookups / 2, kJapan, random);
    // Taking the remainder keeps the total exact for odd counts: 7 lookups split into 3 and 4.
    const auto world = RandomPositions(options.lookups - options.lookups / 2, {-60.0f, 70.0f, -180.0f, 180.0f}, random);
    positions.insert(positions.end(), world.begin(), world.end());
    // The scan uses only the front of this list. Unshuffled, the default 1,000 scanned positions
    // would all come from the Japan half.
    std::shuffle(positions.begin(), positions.end(), random);
    std::vector<std::u16string> answers;
    const Figures shippedIndexed = TimeLibrary(positions, answers);
    SetDBDisConnect();
    // The defaults give min(10000, max(200, 1000)) = 1000. The cap at lookups keeps the prefix
    // below inside positions and ensures an answer exists for each scanned one.
    const int shippedScanCount = std::min(options.lookups, std::max(options.scanLookups, 1000));
    const std::vector<Position> shippedScanPositions(positions.begin(), positions.begin() + shippedScanCount);
    int disagreements = 0;
    const Figures shippedScan = TimeScan(shipped, shippedScanPositions, answers, disagreements);
    Report("shipped database", RowCount(shipped), options.lookups, shippedIndexed, shippedScanCount, shippedScan,
           disagreements);

    // Generated databases in a temporary folder: the same rows in both layouts.
    std::string folder = (fs::temp_directory_path() / "placefind-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so folder holds the real directory name
    // afterwards.
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path table = fs::path(folder) / "table.db";
    const fs::path rtree = fs::path(folder) / "rtree.db";
    for (const auto& [file, layout] : {std::pair{table, addressdb::AddressDbLayout::Table},
                                       std::pair{rtree, addressdb::AddressDbLayout::RTreeView}}) {
        const auto buildStart = Clock::now();
        Generate(file, layout, options.rows, options.seed);
        std::printf("generated %ld rows in %.1f s (%s)\n", options.rows,
                    std::chrono::duration<double>(Clock::now() - buildStart).count(), file.c_str());
    }
    std::printf("\n");

    // One set of positions serves both generated databases, which makes their answers comparable
    // index by index.
    const std::vector<Position> inJapan = RandomPositions(options.lookups, kJapan, random);
    if (SetDBConnect(table.u16string().c_str()) != 1) {
        std::fprintf(stderr, "placefind_bench: the generated database does not open\n");
        return 1;
    }
    const Figures tableIndexed = TimeLibrary(inJapan, answers);
    SetDBDisConnect();
    // No floor of 1,000 here: 200 lookups over a million rows, at up to six squares each, already
    // means reading as many as 1.2 billion rows.
    const std::vector<Position> bigScanPositions(inJapan.begin(),
                                                 inJapan.begin() + std::min(options.lookups, options.scanLookups));
    const Figures bigScan = TimeScan(table, bigScanPositions, answers, disagreements);
    Report("generated database, table + B-tree index", options.rows, options.lookups, tableIndexed,
           static_cast<int>(bigScanPositions.size()), bigScan, disagreements);

    // Kept apart from answers, which still holds the table's results for the comparison below.
    std::vector<std::u16string> rtreeAnswers;
    if (SetDBConnect(rtree.u16string().c_str()) != 1) {
        std::fprintf(stderr, "placefind_bench: the generated database does not open\n");
        return 1;
    }
    const Figures rtreeIndexed = TimeLibrary(inJapan, rtreeAnswers);
    SetDBDisConnect();
    int differ = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) differ += answers[i] != rtreeAnswers[i];
    std::printf("generated database, view over an R*Tree (%ld rows)\n", options.rows);
    std::printf(
        "  library, indexed  %6d lookups: median %9.4f ms  p99 %9.4f ms  (%d answered, %d differ from the table)\n",
        options.lookups, rtreeIndexed.median, rtreeIndexed.p99, rtreeIndexed.found, differ);
    std::printf("  table / R*Tree view: median x%.2f, p99 x%.2f\n\n", tableIndexed.median / rtreeIndexed.median,
                tableIndexed.p99 / rtreeIndexed.p99);
    // The goal is only printed; missing it does not change the exit status.
    std::printf("goal: median <= 0.2 ms on %ld rows: table %s, R*Tree view %s\n", options.rows,
                tableIndexed.median <= 0.2 ? "met" : "NOT met", rtreeIndexed.median <= 0.2 ? "met" : "NOT met");

    // With an error_code, remove_all reports a failed clean-up without throwing, and the finished
    // run still returns 0.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}

}  // namespace
}  // namespace lkv::bench

int main(int argc, char** argv) {
    lkv::bench::Options options;
    // Arguments are taken as option and value pairs. Text that is not a number converts to 0 and
    // is refused with the same message as a negative value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (value <= 0) {
            std::fprintf(stderr, "placefind_bench: %s needs a positive number\n", argv[i]);
            return 2;
        }
        if (!std::strcmp(argv[i], "--lookups"))
            options.lookups = static_cast<int>(value);
        else if (!std::strcmp(argv[i], "--scan-lookups"))
            options.scanLookups = static_cast<int>(value);
        else if (!std::strcmp(argv[i], "--rows"))
            options.rows = value;
        else if (!std::strcmp(argv[i], "--seed"))
            options.seed = static_cast<unsigned>(value);
        else {
            std::fprintf(stderr, "usage: placefind_bench [--lookups N] [--scan-lookups N] [--rows N] [--seed N]\n");
            return 2;
        }
    }
    // The program name plus complete pairs makes argc odd. An even count means the last option has
    // no value, as in `--rows 5 --seed`, where argc is 4.
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: placefind_bench [--lookups N] [--scan-lookups N] [--rows N] [--seed N]\n");
        return 2;
    }
    return lkv::bench::Run(options);
}
