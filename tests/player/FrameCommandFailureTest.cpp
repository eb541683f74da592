// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-inspect frame where the player cannot reach the position: the command
// says so at once instead of waiting out its deadline.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/cli/Commands.h"
#include "tests/support/TestMedia.h"

namespace lkv::inspect {
int InspectFrame(Args args);
}

namespace lkv::test {
namespace {

// Index at the front, so the player opens it; the second half of the pictures
// is cut off.
std::filesystem::path CutShort() {
    const auto whole = Media("faststart.mp4", {.width = 320,
                                               .height = 240,
                                               .seconds = 3,
                                               .audioChannels = 2,
                                               .beeps = false,
                                               .preset = "veryfast",
                                               .keyInterval = 30,
                                               .extraArgs = {"-movflags", "+faststart"}});
    std::vector<std::uint8_t> bytes = ReadFile(whole);
    bytes.resize(bytes.size() * 2 / 5);
    const auto path = MediaDir() / ("cut-short-" + std::to_string(getpid()) + ".mp4");
    WriteFile(path, bytes);
    return path;
}

struct FailureCase {
    const char* name;
    std::filesystem::path (*file)();
    const char* seconds;
};

class FrameCommandFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FrameCommandFailure, SaysNoPictureWithoutWaitingOutTheDeadline) {
    const FailureCase& c = GetParam();
    const auto file = c.file();
    ASSERT_FALSE(file.empty());
    const auto out = MediaDir() / ("inspect-fail-" + std::to_string(getpid()) + ".png");
    EXPECT_EQ(inspect::InspectFrame(inspect::Args({file.string(), c.seconds, out.string()})), inspect::kExitBadInput);
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameCommandFailure,
                         ::testing::Values(FailureCase{"PicturesCutOff", CutShort, "2.5"},
                                           FailureCase{"AtTheVeryEnd", SilentClip, "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv::test
