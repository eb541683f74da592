// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-inspect frame: exit status, and the picture it writes is the one at the
// position.

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <unistd.h>
#include <vector>

#include "app/cli/Commands.h"
#include "tests/support/TestMedia.h"

namespace lkv::inspect {
int InspectFrame(Args args);
}

namespace lkv::test {
namespace {

int RunFrame(const std::vector<std::string>& args) { return inspect::InspectFrame(inspect::Args(args)); }

TEST(InspectFrame, WritesThePictureAtThePosition) {
    const auto file = ShortClip();
    const auto out = MediaDir() / ("inspect-" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(RunFrame({file.string(), "1.5", out.string()}), inspect::kExitOk);
    QImage image(QString::fromStdString(out.string()));
    // The recording's own size by default.
    ASSERT_EQ(image.size(), QSize(320, 240));
    // The file may load in another pixel format, so it is brought to four bytes a pixel, the
    // layout the packed buffer below and the reference are compared in.
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint8_t> pixels(320 * 240 * 4);
    // Rows are copied one by one into a buffer without padding, since QImage promises a start
    // address for each row but not that rows follow each other directly.
    for (int y = 0; y < 240; ++y) std::memcpy(&pixels[std::size_t(y) * 320 * 4], image.constScanLine(y), 320 * 4);
    // A neighbouring picture would also have the right size, so only the comparison with the frame
    // at 1.5 s shows that the position was honoured.
    EXPECT_GE(Psnr(pixels, ReferenceFrame(file, 1.5, 320, 240)), 45.0);
    std::filesystem::remove(out);
}

TEST(InspectFrame, SizeOptionScalesOnceToTheGivenSize) {
    const auto file = ShortClip();
    const auto out = MediaDir() / ("inspect-size-" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(RunFrame({"--size", "160x120", file.string(), "1.5", out.string()}), inspect::kExitOk);
    QImage image(QString::fromStdString(out.string()));
    ASSERT_EQ(image.size(), QSize(160, 120));
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint8_t> pixels(160 * 120 * 4);
    for (int y = 0; y < 120; ++y) std::memcpy(&pixels[std::size_t(y) * 160 * 4], image.constScanLine(y), 160 * 4);
    // The reference is made at 160 x 120 in one step, so a picture scaled twice on its way to the
    // file would drift from it.
    EXPECT_GE(Psnr(pixels, ReferenceFrame(file, 1.5, 160, 120)), 45.0);
    // This has to go before the refused sizes are tried: the last check takes a file at this path
    // as proof that one of them wrote something.
    std::filesystem::remove(out);
    // In order: no separator, a zero width, no height, no width, something after the height, and a
    // width above what the option accepts. All are refused as usage errors although the recording
    // and position are good.
    for (const char* bad : {"160", "0x120", "160x", "x120", "160x120x", "9000x10"})
        EXPECT_EQ(RunFrame({"--size", bad, file.string(), "1.5", out.string()}), inspect::kExitUsage) << bad;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(InspectFrame, RefusesBadInput) {
    const auto file = ShortClip();
    const auto out = MediaDir() / ("inspect-bad-" + std::to_string(getpid()) + ".png");
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    // The exit status separates two kinds of failure. Arguments that are well formed but cannot be
    // served give kExitBadInput, such as 99 s in a shorter recording; arguments that are malformed
    // or too few give kExitUsage, such as "1s" or a missing output path.
    const Case cases[] = {
        {{file.string(), "99", out.string()}, inspect::kExitBadInput},  // beyond the end
        {{(MediaDir() / "no-such.mp4").string(), "1", out.string()}, inspect::kExitBadInput},
        {{SoundOnlyClip().string(), "1", out.string()}, inspect::kExitBadInput},  // no pictures
        {{file.string(), "1", (MediaDir() / "x.unknownext").string()}, inspect::kExitBadInput},
        {{file.string(), "-1", out.string()}, inspect::kExitUsage},
        {{file.string(), "1s", out.string()}, inspect::kExitUsage},
        {{file.string(), "1"}, inspect::kExitUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        EXPECT_EQ(RunFrame(c.args), c.exit);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
}  // namespace lkv::test
