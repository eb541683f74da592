// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ContainerProbe.h"

#include "tests/support/BoxWriter.h"
#include "tests/support/CameraFile.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace lkv {
namespace {

using namespace lkv::test;

// Builds small box images in memory or on disk and checks what the two probes answer.
// ProbeCameraFile is expected to give 1 for an accepted file, 2 for an image that begins with the
// number 2, and 0 for a refusal, while ProbeContainerLayout looks for moov and mdat among the
// first three boxes. Most layouts are table rows run through parameterized fixtures. Padded fills
// an image with zeros up to 1024 bytes, so that its length cannot be the reason for a refusal.
Bytes Padded(Bytes bytes, std::size_t atLeast = 1024) {
    if (bytes.size() < atLeast) Append(bytes, Zeros(atLeast - bytes.size()));
    return bytes;
}

// The name becomes the suffix of the test's name, so it must be unique in its table and made of
// letters and digits.
struct CameraCase {
    const char* name;
    Bytes file;
    int expected;
};

class ProbeCameraFileCases : public ::testing::TestWithParam<CameraCase> {};

TEST_P(ProbeCameraFileCases, Mp4) {
    const CameraCase& c = GetParam();
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, MemorySource(c.file)), c.expected);
}

// The tag sits two levels down and behind mvhd, so finding it means stepping over a sibling and
// descending into udta.
const Bytes kMoovWithTag = Box("moov", {Box("mvhd", Zeros(100)), Box("udta", {VendorTagBox(64)})});

// Several rows come in pairs around a limit: a tag box of 64 bytes passes and one of 63 does not.
// In the last row, adding 0xFFFFFFFFFFFFFFF0 to a 64-bit offset would wrap to 16 bytes before it,
// so the walk has to give up instead of stepping back.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ProbeCameraFileCases,
    ::testing::Values(
        CameraCase{"TagRightAfterFtyp", Concat({FtypBox(), VendorTagBox(64)}), 1},
        CameraCase{"TagInsideMoovUdta", Concat({FtypBox(), kMoovWithTag}), 1},
        CameraCase{"TagBoxOf63BytesIsSkipped",
                   Concat({FtypBox(), Box("moov", {Box("mvhd", Zeros(100)), Box("udta", {VendorTagBox(63)})})}), 0},
        CameraCase{"TagWithoutZeroByte", Concat({FtypBox(), VendorTagBox(64, false)}), 0},
        CameraCase{"TagInLargeSizeBox", Concat({FtypBox(), LargeBox("free", Zeros(100))}), 0},
        CameraCase{"MdatSecondIsRejected", Concat({FtypBox(), Box("mdat", Zeros(64)), VendorTagBox(64)}), 0},
        CameraCase{"BeginsWith00000002", Concat({U32BE(2), BytesOf("junk"), Zeros(16)}), 2},
        CameraCase{"NeitherFtypNorMarker", Concat({U32BE(3), BytesOf("junk"), Zeros(16)}), 0},
        CameraCase{"TruncatedHeader", BytesOf("\0\0\0"), 0},
        CameraCase{"SizeBelowEightEndsWalk", Concat({FtypBox(), U32BE(4), BytesOf("free"), VendorTagBox(64)}), 0},
        CameraCase{"TagBeyondTenBoxes",
                   [] {
                       Bytes b = FtypBox();
                       // Ten fillers make the tag the eleventh box after ftyp, one past the last
                       // that is looked at.
                       for (int i = 0; i < 10; ++i) Append(b, Box("EMTO", Zeros(4)));
                       Append(b, VendorTagBox(64));
                       return b;
                   }(),
                   0},
        CameraCase{"TagAsTenthBox",
                   [] {
                       Bytes b = FtypBox();
                       // With nine fillers the tag is the tenth box after ftyp and is still found,
                       // so ftyp itself is not counted.
                       for (int i = 0; i < 9; ++i) Append(b, Box("AMBA", Zeros(4)));
                       Append(b, VendorTagBox(64));
                       return b;
                   }(),
                   1},
        CameraCase{"HugeSizeDoesNotWrap",
                   Concat({FtypBox(), BoxHeaderOnly("free", 0xFFFFFFFFFFFFFFF0ull), VendorTagBox(64)}), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A large-size "free" box holds the tag at offset 51 counted from the box start.
TEST(ProbeCameraFile, LargeSizeTagBoxIsRead) {
    // Spaces instead of zeros leave the tag's own last byte as the one zero in the payload.
    Bytes payload(100, std::byte{' '});
    // The length is given because the closing zero belongs to the tag. Built from the literal
    // alone, the view would end before it.
    const std::string_view tag("Corelogic\0", 10);
    // A large-size header takes 16 bytes: 4 for the size, 4 for the type and 8 for the long size.
    // Offset 51 in the box is therefore payload index 35, and the tag fills 35 to 44.
    for (std::size_t i = 0; i < tag.size(); ++i) payload[51 - 16 + i] = std::byte(tag[i]);
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, MemorySource(Concat({FtypBox(), LargeBox("free", payload)}))), 1);
}

TEST(ProbeCameraFile, MovPassesUnreadAndOtherKindsFail) {
    const Bytes garbage = BytesOf("not a movie at all");
    EXPECT_EQ(ProbeCameraFile(ContainerMov, MemorySource(garbage)), 1);
    // The same kind of image passes as MP4, so the refusal comes from the container kind.
    EXPECT_EQ(ProbeCameraFile(3, MemorySource(Concat({FtypBox(), VendorTagBox()}))), 0);
}

TEST(ProbeCameraFile, SizeLimitIsInclusive) {
    TempDir dir;
    const auto path = dir / "big.mp4";
    WriteBytes(path, Concat({FtypBox(), VendorTagBox()}));
    // Growing the file this way keeps the boxes at its start and uses next to no disk space, so
    // the size alone decides the result.
    ASSERT_EQ(truncate(path.c_str(), off_t(kMaxCameraMp4Size)), 0);  // sparse
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, path), 1);
    ASSERT_EQ(truncate(path.c_str(), off_t(kMaxCameraMp4Size + 1)), 0);
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, path), 0);
}

TEST(ProbeCameraFile, MissingAndLockedFilesAreRejected) {
    TempDir dir;
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, dir / "none.mp4"), 0);
    // A MOV's content is not examined, but the file still has to exist.
    EXPECT_EQ(ProbeCameraFile(ContainerMov, dir / "none.mov"), 0);
    const auto path = dir / "locked.mp4";
    WriteBytes(path, Concat({FtypBox(), VendorTagBox()}));
    const int holder = open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // flock ties the lock to this open file, so a second open of the same path conflicts with it
    // even within one process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, path), 0);
    // Closing the descriptor releases the lock. The same bytes then pass, which shows that the
    // lock caused the refusal.
    close(holder);
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, path), 1);
}

struct LayoutCase {
    const char* name;
    Bytes file;
    bool expected;
};

class ProbeContainerLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ProbeContainerLayoutCases, FirstThreeBoxes) {
    EXPECT_EQ(ProbeContainerLayout(MemorySource(GetParam().file)), GetParam().expected);
}

// moov and mdat may come in either order, but a fourth box is too late. An mdat header that claims
// 2^40 bytes counts although the data is not there.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ProbeContainerLayoutCases,
    ::testing::Values(
        LayoutCase{"FtypMoovMdat", Concat({FtypBox("qt  "), Box("moov", Zeros(16)), Box("mdat", Zeros(1000))}), true},
        LayoutCase{"FtypMdatMoov", Concat({FtypBox("qt  "), Box("mdat", Zeros(1000)), Box("moov", Zeros(16))}), true},
        LayoutCase{"LargeMdat", Concat({FtypBox("qt  "), LargeBox("mdat", Zeros(1000)), Box("moov", Zeros(16))}), true},
        LayoutCase{"MdatFourth",
                   Concat({FtypBox("qt  "), Box("wide", {}), Box("moov", Zeros(16)), Box("mdat", Zeros(1000))}), false},
        LayoutCase{"ShorterThan1024",
                   [] {
                       Bytes b = Concat({FtypBox("qt  "), Box("moov", Zeros(16)), Box("mdat", Zeros(0))});
                       // The three boxes are in order, so the one byte short of 1024 is what fails
                       // this row.
                       Append(b, Zeros(1023 - b.size()));
                       return b;
                   }(),
                   false},
        LayoutCase{"ExactlyAtLimit",
                   [] {
                       Bytes b = Concat({FtypBox("qt  "), Box("moov", Zeros(16)), Box("mdat", Zeros(0))});
                       // The zeros after the third box bring the length to exactly 1024, which is
                       // enough.
                       Append(b, Zeros(1024 - b.size()));
                       return b;
                   }(),
                   true},
        LayoutCase{"FileEndsAfterTwoBoxes", Concat({FtypBox("qt  "), Box("moov", Zeros(2000))}), false},
        LayoutCase{"MdatHeaderAloneCounts",
                   Concat({FtypBox("qt  "), Box("moov", Zeros(1100)), BoxHeaderOnly("mdat", 1ull << 40)}), true},
        LayoutCase{"ZeroSizeRepeatsFirst", Padded(Concat({U32BE(0), BytesOf("ftyp")})), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv
