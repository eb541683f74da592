// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/Commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

namespace lkv::inspect {

namespace {

// Runs the resource inspection command in-process and judges it by its exit status, its text on
// standard output and the files it writes. InspectResWith collects the first two in this struct;
// the fixture supplies a directory for the files and removes it afterwards.
struct Outcome {
    int status;
    std::string out;
};

Outcome InspectResWith(std::vector<std::string> args) {
    std::ostringstream captured;
    // The command prints to std::cout, so the stream's buffer is swapped for the run. The old one
    // is put back before captured is destroyed, or std::cout would keep a dangling pointer.
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    const int status = InspectRes(args);
    std::cout.rdbuf(old);
    return {status, captured.str()};
}

class InspectResCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lkv-inspect-res-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears the directory but does not create it: the command is given paths that do not
        // exist yet and has to make them.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(InspectResCommand, PrintsStringsBitmapsAndLayouts) {
    const Outcome run = InspectResWith({LKV_RESOURCE_MODULE});
    ASSERT_EQ(run.status, kExitOk);
    const std::string& out = run.out;
    // A match at position 0 means that the output starts with this text, which also fixes the
    // order: English strings first, from 160 on.
    EXPECT_EQ(out.rfind("{\"strings\": {\"1033\": {\"160\": ", 0), 0u) << out.substr(0, 80);
    for (const char* expected :
         {"\"1041\": {\"160\": \"録画ファイル", "\"1049\": {\"160\": \"Выберите", "\"bitmaps\": {",
          "\"299\": [200, 32, 24]", "\"424\": [", "\"485\": [96, 32, 24]", "\"485-1042\": [96, 32, 24]",
          "\"485-1049\": [96, 32, 24]", "\"layouts\": {\"297\": {\"1033\": [", "\"id\": \"10000301\"",
          "\"images\": {\"start\": \"static_password_dlg_bg.bmp\"}", "\"298\": {\"1033\": [", "\"1049\": ["})
        EXPECT_NE(out.find(expected), std::string::npos) << expected;
}

TEST_F(InspectResCommand, WritesPngsAndSheets) {
    const Outcome run =
        InspectResWith({LKV_RESOURCE_MODULE, "--png", (dir_ / "png").string(), "--sheet", (dir_ / "sheet").string()});
    ASSERT_EQ(run.status, kExitOk);
    std::size_t pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "png"))
        pngs += entry.path().extension() == ".png";
    // The named pictures, the Japanese copies by number and by language, and
    // one file for each Korean and Russian copy rather than one overwriting
    // the English picture.
    EXPECT_EQ(pngs, 199u + 42u + 4u + 2 * 42u);
    // Eleven pages in four languages make 44 sheets.
    for (const char* page : {"main", "control-panel", "sensor", "map", "big-map", "playlist", "information", "settings",
                             "password", "card-format", "pictures"})
        for (const char* language : {"1033", "1041", "1042", "1049"}) {
            const auto path = dir_ / "sheet" / (std::string(page) + "-" + language + ".png");
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
        }
}

TEST_F(InspectResCommand, ReportsBadInputAndUsage) {
    // A file that cannot be read is bad input; an option without its value, an unknown option and
    // a second module are usage errors.
    EXPECT_EQ(InspectResWith({"/nonexistent/TrailboxRes.dll"}).status, kExitBadInput);
    EXPECT_EQ(InspectResWith({LKV_RESOURCE_MODULE, "--sheet"}).status, kExitUsage);
    EXPECT_EQ(InspectResWith({LKV_RESOURCE_MODULE, "--bogus"}).status, kExitUsage);
    EXPECT_EQ(InspectResWith({LKV_RESOURCE_MODULE, LKV_RESOURCE_MODULE}).status, kExitUsage);
}

}  // namespace
}  // namespace lkv::inspect
