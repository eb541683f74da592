// SPDX-License-Identifier: GPL-3.0-or-later
// The library as the player loads it: the five exports and nothing else, the
// database found beside the library, and the database that ships.
#include "PlacefindTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace lkv {
namespace {

namespace fs = std::filesystem;

// One loaded copy of the library, reached through its exports.
class LoadedPlacefind {
  public:
    // RTLD_NOW resolves the library's symbols at load time, so a missing dependency fails here and
    // not at the first call. After a failed load the handle is null, and unique_ptr never calls
    // dlclose on null.
    explicit LoadedPlacefind(const fs::path& file) : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL), &dlclose) {
        if (!handle_) throw std::runtime_error(dlerror());
        // The exports are looked up by plain, unmangled names. A missing one leaves a null pointer
        // and does not throw, so a test can report each export separately.
        connect = Symbol<unsigned char (*)(const char16_t*)>("SetDBConnect");
        connectBeside = Symbol<unsigned char (*)()>("SetDBConnectA");
        disconnect = Symbol<void (*)()>("SetDBDisConnect");
        status = Symbol<unsigned char (*)()>("GetDBConnectStatus");
        address = Symbol<const char16_t* (*)(float, float, int)>("GetAddrFromCoord");
    }
    ~LoadedPlacefind() {
        // This runs before handle_ is destroyed, because members go after the destructor body. The
        // library's code is therefore still mapped when disconnect is called.
        if (disconnect) disconnect();
    }

    // Yields null for an unknown name. Nothing checks F against the export's real signature, so a
    // changed export needs the same change in the constructor and in the matching member.
    template <typename F>
    F Symbol(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle_.get(), name));
    }

    unsigned char (*connect)(const char16_t*) = nullptr;
    unsigned char (*connectBeside)() = nullptr;
    void (*disconnect)() = nullptr;
    unsigned char (*status)() = nullptr;
    // The last argument picks the form: 1 for the short one, 0 for the full one with lot numbers.
    // The tests copy the returned text into a string at once.
    const char16_t* (*address)(float, float, int) = nullptr;

  private:
    std::unique_ptr<void, int (*)(void*)> handle_;
};

const fs::path kBuiltLibrary = PLACEFIND_LIBRARY;

TEST(PlacefindLibrary, ExportsTheFiveFunctions) {
    LoadedPlacefind library(kBuiltLibrary);
    EXPECT_NE(library.connect, nullptr);
    EXPECT_NE(library.connectBeside, nullptr);
    EXPECT_NE(library.disconnect, nullptr);
    EXPECT_NE(library.status, nullptr);
    EXPECT_NE(library.address, nullptr);
    // The library's own classes stay inside.
    EXPECT_EQ(library.Symbol<void*>("_ZN3lkv6TheAppEv"), nullptr);
    // The mangled name of lkv::CPlacefindApp::AddressAt(float, float, int). Null is also what a
    // stale name gives, so these strings have to follow any rename or change of parameters.
    EXPECT_EQ(library.Symbol<void*>("_ZN3lkv13CPlacefindApp9AddressAtEffi"), nullptr);
}

// The copy is a different file to the loader, so it is loaded apart from the built library, with
// its own globals. The fixture outlives the test body, so the copy is unloaded before its folder
// goes.
class PlacefindBesideLibrary : public ::testing::Test {
  protected:
    // A copy of the library in a folder of its own, so that the database beside it is ours.
    PlacefindBesideLibrary() { fs::copy_file(kBuiltLibrary, dir_ / "libPlacefind.so"); }
    fs::path DatabaseFolder() const { return dir_ / "Address_DB"; }

    test::TempDir dir_;
};

TEST_F(PlacefindBesideLibrary, MissingDatabase) {
    LoadedPlacefind library(dir_ / "libPlacefind.so");
    EXPECT_EQ(library.connectBeside(), 0);
    EXPECT_EQ(library.status(), 0);
    // SQLite can create a missing file on opening; a failed connect must not leave an empty
    // database behind.
    EXPECT_FALSE(fs::exists(DatabaseFolder() / "BRENMAR_ADDR.db"));
}

TEST_F(PlacefindBesideLibrary, FolderInPlaceOfTheDatabaseDoesNotOpen) {
    fs::create_directories(DatabaseFolder() / "BRENMAR_ADDR.db");
    LoadedPlacefind library(dir_ / "libPlacefind.so");
    EXPECT_EQ(library.connectBeside(), 0);
    EXPECT_EQ(library.status(), 0);
    // Without a connection the answer is empty text and not a null pointer, which std::u16string
    // could not take.
    EXPECT_EQ(std::u16string(library.address(35.0f, 139.0f, 1)), u"");
}

TEST_F(PlacefindBesideLibrary, OpensTheDatabaseBesideIt) {
    fs::create_directories(DatabaseFolder());
    test::WriteAddressDb(DatabaseFolder() / "BRENMAR_ADDR.db",
                         {test::Place(35.0, 139.0, "神奈川県", "相模原市", "緑区")});
    LoadedPlacefind library(dir_ / "libPlacefind.so");
    ASSERT_EQ(library.connectBeside(), 1);
    EXPECT_EQ(library.status(), 1);
    // The position is 0.001 degrees off on both axes, inside the first half-width of 0.004. The
    // default lot numbers "1" and "2" of Place stay out of the short form.
    EXPECT_EQ(std::u16string(library.address(35.001f, 139.001f, 1)), u"神奈川県 相模原市 緑区付近");
    library.disconnect();
    // The destructor disconnects once more after this, so a second disconnect has to be harmless.
    EXPECT_EQ(library.status(), 0);
}

// The database the build ships beside the library.
TEST(PlacefindShippedDatabase, AnswersJapanesePlaces) {
    LoadedPlacefind library(kBuiltLibrary);
    ASSERT_EQ(library.connectBeside(), 1);
    const struct {
        float lat, lon;
        const char16_t* shortForm;
    } cases[] = {
        // The country first, each place once, the suffix right after the last.
        {35.4427f, 139.3693f, u"日本 神奈川県 厚木市付近"},  // the city itself
        {35.43f, 139.35f, u"日本 神奈川県 厚木市付近"},      // two kilometres off
        {34.6552f, 135.0069f, u"日本 兵庫県 明石市付近"},
        {35.6812f, 139.7671f, u"日本 東京都付近"},  // Tokyo Station: the prefecture is the city
        {22.2783f, 114.1747f, u"香港 Central and Western付近"},  // the city is named as the territory
        {30.0f, 150.0f, u""},  // the open Pacific
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(library.address(c.lat, c.lon, 1)), c.shortForm) << c.lat << ", " << c.lon;
    // The gazetteer has no lot numbers: the full form finds nothing.
    EXPECT_EQ(std::u16string(library.address(35.4427f, 139.3693f, 0)), u"");
}

TEST(PlacefindShippedDatabase, LayoutAndIndex) {
    const fs::path file = kBuiltLibrary.parent_path() / "Address_DB" / "BRENMAR_ADDR.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, &sqlite3_close);
    // Joins the last column of each row, one per line; in EXPLAIN QUERY PLAN that column is the
    // readable detail. SQL that does not compile gives empty text, on which std::stoi throws.
    auto text = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* column = sqlite3_column_text(statement, sqlite3_column_count(statement) - 1);
                result += column ? reinterpret_cast<const char*>(column) : "NULL";
                result += '\n';
            }
        }
        // Comes before the connection closes, since sqlite3_close refuses while a statement is
        // alive. Finalizing null does nothing.
        sqlite3_finalize(statement);
        return result;
    };
    EXPECT_GT(std::stoi(text("SELECT COUNT(*) FROM ADDR_2TH")), 20000);
    EXPECT_GT(std::stoi(text("SELECT COUNT(*) FROM ADDR_2TH WHERE COUNTRY_CODE = 'JP' AND DO_NAME LIKE '%県'")), 500);
    // One NULL name would turn the whole concatenated address into NULL.
    EXPECT_EQ(text("SELECT COUNT(*) FROM ADDR_2TH WHERE DO_NAME IS NULL OR SI_NAME IS NULL OR DONG_NAME IS NULL"),
              "0\n");
    EXPECT_EQ(text("SELECT VALUE FROM ADDR_SOURCE WHERE KEY = 'licence'").rfind("CC BY 4.0", 0), 0u);
    const std::string plan = text(
        "EXPLAIN QUERY PLAN SELECT DO_NAME FROM ADDR_2TH "
        "WHERE WGS84_X BETWEEN 35.0-0.004 AND 35.0+0.004 AND WGS84_Y BETWEEN 139.0-0.004 "
        "AND 139.0+0.004 ORDER BY ABS(WGS84_X-35.0) + ABS(WGS84_Y-139.0) LIMIT 0, 1");
    // Without the index each square tried would scan the whole table. Only this fragment is
    // compared, because the plan has further lines, such as the one for sorting.
    EXPECT_NE(plan.find("USING INDEX ADDR_2TH_POSITION"), std::string::npos) << plan;
}

}  // namespace
}  // namespace lkv
