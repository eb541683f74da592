// SPDX-License-Identifier: GPL-3.0-or-later
// The report's address lookup through the real Placefind library.

#include "tools/report/AddressLookup.h"

#include <gtest/gtest.h>

#include <system_error>

namespace lkv {
namespace {

// Asks the address lookup for one position, once with a database path in a folder that should not
// exist and once with the database beside the test binaries. Fix builds the valid north-east
// position both tests pass to Find. The second test is skipped when that database is absent.
GpsTrackPoint Fix(int latDegrees, int latMicro, int lonDegrees, int lonMicro) {
    GpsTrackPoint p;
    p.status = 'A';
    p.isRmc = 1;
    p.northSouth = 'N';
    p.eastWest = 'E';
    p.latDegrees = latDegrees;
    p.latMicro = latMicro;
    p.lonDegrees = lonDegrees;
    p.lonMicro = lonMicro;
    return p;
}

TEST(PlacefindReport, MissingDatabaseIsNotConnected) {
    const std::unique_ptr<AddressLookup> lookup = MakePlacefindLookup();
    ASSERT_TRUE(lookup);
    // A missing database has to come back as an ordinary answer, not connected and without text,
    // so the report can go on.
    const AddressAnswer answer =
        lookup->Find(AddressDatabasePath(std::filesystem::temp_directory_path() / "lkv-no-such-folder"),
                     Fix(35, 681236, 139, 767125));
    EXPECT_FALSE(answer.connected);
    EXPECT_TRUE(answer.text.empty());
}

TEST(PlacefindReport, ShippedDatabaseConnectsAndIsLeftDisconnected) {
    const std::filesystem::path database = AddressDatabasePath(LKV_TEST_BIN_DIR);
    std::error_code ec;
    // The error code form does not throw, so an unreadable path leads to the skip as well.
    if (!std::filesystem::is_regular_file(database, ec)) GTEST_SKIP() << "no address database in " << database;
    const std::unique_ptr<AddressLookup> lookup = MakePlacefindLookup();
    // Asking twice shows the first lookup disconnected cleanly.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(lookup->Find(database, Fix(35, 681236, 139, 767125)).connected);
}

}  // namespace
}  // namespace lkv
