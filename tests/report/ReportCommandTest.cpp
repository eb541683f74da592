// The inspector's report command: its arguments, its failures, and one report
// written through the office as a batch user would.

#include "app/cli/Commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace lkv::inspect {

namespace {

class InspectReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The smallest file the side-data reader accepts: an "ftyp" box and nothing else.
        recording_ = folder_ / "N160525-133012fn.mp4";
        std::ofstream out(recording_, std::ios::binary);
        const unsigned char ftyp[] = {0, 0, 0, 16, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(ftyp), sizeof ftyp);
    }

    int Run(std::vector<std::string> args, std::string* output = nullptr) {
        ::testing::internal::CaptureStdout();
        const int code = InspectReport(Args(args));
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (output) *output = printed;
        return code;
    }

    lkv::test::TempDir dir_;
    const std::filesystem::path& folder_ = dir_.path();
    std::filesystem::path recording_;
};

TEST_F(InspectReportTest, RejectsBadArguments) {
    const std::string rec = recording_.string(), out = (folder_ / "out.xls").string();
    const std::vector<std::vector<std::string>> cases = {
        {}, {rec}, {rec, "1"}, {rec, "x", out}, {rec, "-1", out}, {rec, "1s", out}, {rec, "1", out, "--picture"},
        {rec, "1", out, "extra"},
    };
    for (const auto& args : cases) EXPECT_EQ(Run(args), kExitUsage) << ::testing::PrintToString(args);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(InspectReportTest, UnreadableInputsAreBadInput) {
    const std::filesystem::path text = folder_ / "notes.mp4";
    std::ofstream(text) << "not a recording";
    const std::string out = (folder_ / "out.xls").string();
    EXPECT_EQ(Run({text.string(), "0", out}), kExitBadInput);
    EXPECT_EQ(Run({(folder_ / "missing.mp4").string(), "0", out}), kExitBadInput);
    EXPECT_EQ(Run({recording_.string(), "0", out, "--picture", text.string()}), kExitBadInput);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(InspectReportTest, WrongExtensionWritesNothing) {
    std::string printed;
    EXPECT_EQ(Run({recording_.string(), "0", (folder_ / "out.XLS").string()}, &printed), kExitBadInput);
    EXPECT_NE(printed.find("\"outcome\": \"wrong-extension\""), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.XLS"));
}

TEST_F(InspectReportTest, WritesTheReportOfASecond) {
    std::string printed;
    const std::filesystem::path out = folder_ / "report.xls";
    ASSERT_EQ(Run({recording_.string(), "3", out.string()}, &printed), kExitOk) << printed;
    EXPECT_NE(printed.find("\"outcome\": \"saved\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"fix\": null"), std::string::npos) << "no GPS in this file: " << printed;
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
}

}  // namespace
}  // namespace lkv::inspect
