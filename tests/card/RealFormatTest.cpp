// SPDX-License-Identifier: GPL-3.0-or-later
// Real formatters on image files and a loop device, read back by fsck and
// blkid: the size threshold, the boot sector check, and the whole direct
// path on a 64 MiB loop device (root only).

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tools/card/CardFileSystem.h"
#include "tools/card/DirectFormatBackend.h"
#include "tools/card/FormatRun.h"
#include "tools/card/MakeFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

namespace lkv {
namespace {

// Lets the installed mkfs tools write to sparse files and loop devices, then reads the result back
// with blkid and fsck, so the verdict does not rest on the code under test alone. The ImageFormat
// tests call MakeFileSystem and its helpers directly; the LoopFormat tests go through RunFormat
// and DirectFormatBackend. There a LoopDevice attaches the fixture's image and VolumeOf turns it
// into the volume to format. It is a local of the test body, so it is detached before the
// fixture's folder with the image goes away.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Probes the device itself with -p, not blkid's cache, so a file system written a moment ago is
// seen. blkid prints nothing when it finds nothing, and the empty result is how tests show that a
// device was left unwritten.
std::string BlkidValue(const std::string& target, const char* tag) {
    const test::ProcessResult r = test::RunProcess({"blkid", "-p", "-o", "value", "-s", tag, target},
                                                   {.output = test::Stream::Capture, .errors = test::Stream::Discard});
    return Trimmed(r.output);
}

// -n forbids repairs, so an exit code of 0 speaks for what the formatter wrote and not for what
// fsck mended.
int Fsck(CardFileSystem kind, const std::string& target) {
    const char* tool = kind == CardFileSystem::Fat32 ? "fsck.vfat" : "fsck.exfat";
    return test::RunProcess({tool, "-n", target}, {.output = test::Stream::Discard, .errors = test::Stream::Discard})
        .exitCode;
}

// ftruncate sets the length without writing data, so a 60 GB image takes next to no disk space.
// The function returns void because the ASSERT macros need that; a failure leaves this helper, not
// the calling test.
void MakeSparse(const std::filesystem::path& file, std::uint64_t bytes) {
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(bytes)), 0);
    ::close(fd);
}

CardFileSystem Other(CardFileSystem kind) {
    return kind == CardFileSystem::Fat32 ? CardFileSystem::ExFat : CardFileSystem::Fat32;
}

TEST(ImageFormat, TheThresholdSectorCountsGetFat32AndExfat) {
    struct Case {
        std::uint64_t sectors;
        CardFileSystem kind;
        const char* blkidType;
    };
    for (const Case c :
         {Case{117'187'500, CardFileSystem::Fat32, "vfat"}, Case{117'187'501, CardFileSystem::ExFat, "exfat"}}) {
        test::TempDir dir;
        const std::filesystem::path image = dir / "card.img";
        MakeSparse(image, c.sectors * 512);
        const CardFileSystem kind = ChooseFileSystem(c.sectors * 512);
        ASSERT_EQ(kind, c.kind) << c.sectors;
        // The blank image has to fail first, or the same check passing after the formatter would
        // prove nothing.
        EXPECT_FALSE(HasBootSignature(image, kind));
        ASSERT_TRUE(MakeFileSystem(image, kind, true)) << c.sectors;
        EXPECT_TRUE(HasBootSignature(image, kind)) << c.sectors;
        // Both file systems end their boot sector with the bytes 55 AA, so this passes just when
        // the check looks at more than that mark.
        EXPECT_FALSE(HasBootSignature(image, Other(kind))) << c.sectors;
        EXPECT_EQ(Fsck(kind, image.string()), 0) << c.sectors;
        EXPECT_EQ(BlkidValue(image.string(), "TYPE"), c.blkidType) << c.sectors;
        // blkid says vfat for FAT12 and FAT16 as well; VERSION tells the width.
        if (kind == CardFileSystem::Fat32) {
            EXPECT_EQ(BlkidValue(image.string(), "VERSION"), "FAT32");
        }
    }
}

TEST(ImageFormat, AFailingFormatterIsReportedAndItsArgumentsAreAVector) {
    test::TempDir dir;
    // An empty file and a folder: both formatters refuse them.
    const std::filesystem::path image = dir / "empty.img";
    MakeSparse(image, 0);
    EXPECT_FALSE(MakeFileSystem(image, CardFileSystem::Fat32, true));
    EXPECT_FALSE(MakeFileSystem(dir.path(), CardFileSystem::ExFat, true));
    EXPECT_FALSE(MakeFileSystem(dir / "missing folder" / "x.img", CardFileSystem::ExFat, true));
    // A name with shell characters is one argument, nothing more.
    EXPECT_EQ(MkfsArguments("/tmp/a b;rm -rf x", CardFileSystem::Fat32, false),
              (std::vector<std::string>{"/usr/sbin/mkfs.vfat", "-F", "32", "/tmp/a b;rm -rf x"}));
    // -I lets mkfs.vfat write to a whole disk; it is left out for a partition. -F 32 fixes the FAT
    // width, which the tool would otherwise pick by size.
    EXPECT_EQ(MkfsArguments("/dev/sdb", CardFileSystem::Fat32, true),
              (std::vector<std::string>{"/usr/sbin/mkfs.vfat", "-F", "32", "-I", "/dev/sdb"}));
    EXPECT_EQ(MkfsArguments("/dev/sdb1", CardFileSystem::ExFat, false),
              (std::vector<std::string>{"/usr/sbin/mkfs.exfat", "/dev/sdb1"}));
}

// A loop device of the test's own over a 64 MiB image, detached at the end.
class LoopDevice {
  public:
    explicit LoopDevice(const std::filesystem::path& image) {
        const test::ProcessResult r =
            test::RunProcess({"losetup", "-f", "--show", image.string()},
                             {.output = test::Stream::Capture, .errors = test::Stream::Capture});
        // losetup prints the node it chose and a newline. When it fails, node_ stays empty: ok()
        // is false and nothing is detached at the end.
        if (r.Succeeded()) node_ = Trimmed(r.output);
    }
    ~LoopDevice() {
        if (!node_.empty()) test::RunProcess({"losetup", "-d", node_});
    }
    // A copy would detach the same node a second time, by then perhaps someone else's.
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    bool ok() const { return !node_.empty(); }
    const std::string& node() const { return node_; }
    std::string name() const { return std::filesystem::path(node_).filename().string(); }

  private:
    std::string node_;
};

class LoopFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "loop devices need root";
        MakeSparse(image, 64u << 20);
    }
    std::optional<CardVolume> VolumeOf(const LoopDevice& loop) {
        const std::optional<BlockDisk> disk = ReadBlockDisk({}, loop.name());
        if (!disk) return std::nullopt;
        return VolumesOf({}, *disk).at(0);
    }

    test::TempDir dir;
    std::filesystem::path image = dir / "card.img";
    std::atomic<bool> cancel{false};
};

TEST_F(LoopFormat, TheDirectPathFormatsALoopDeviceEndToEnd) {
    LoopDevice loop(image);
    if (!loop.ok()) GTEST_SKIP() << "no loop device free";
    const std::optional<CardVolume> volume = VolumeOf(loop);
    ASSERT_TRUE(volume);
    ASSERT_TRUE(volume->wholeDisk);
    ASSERT_EQ(volume->diskSectors, (64u << 20) / 512);

    // Without the tests' policy a loop device is no card: nothing is written.
    DirectFormatBackend backend{SystemRoots{}};
    std::vector<int> positions;
    const auto report = [&](int p) { positions.push_back(p); };
    // The policy is the default one here, and the run is refused before position 1. The list is
    // thus still empty for the second run, which is compared with it as a whole.
    EXPECT_FALSE(RunFormat({*volume, {}, {}}, &backend, report, cancel));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(BlkidValue(loop.node(), "TYPE"), "");

    ASSERT_TRUE(RunFormat({*volume, {}, {.allowLoopDevices = true}}, &backend, report, cancel));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 200}));
    EXPECT_TRUE(HasBootSignature(loop.node(), CardFileSystem::Fat32));
    EXPECT_EQ(Fsck(CardFileSystem::Fat32, loop.node()), 0);
    EXPECT_EQ(BlkidValue(loop.node(), "TYPE"), "vfat");
    EXPECT_EQ(BlkidValue(loop.node(), "VERSION"), "FAT32");
}

TEST_F(LoopFormat, ADeviceHeldOpenExclusivelyIsNotFormatted) {
    LoopDevice loop(image);
    if (!loop.ok()) GTEST_SKIP() << "no loop device free";
    const std::optional<CardVolume> volume = VolumeOf(loop);
    ASSERT_TRUE(volume);
    // Another user of the device (as a mounted file system would be).
    const int holder = ::open(loop.node().c_str(), O_RDONLY | O_EXCL | O_CLOEXEC);
    // O_EXCL without O_CREAT claims a block device. The claim belongs to this open file, so it
    // also stops an exclusive open from the same process.
    ASSERT_GE(holder, 0);
    DirectFormatBackend backend{SystemRoots{}};
    std::vector<int> positions;
    EXPECT_FALSE(RunFormat(
        {*volume, {}, {.allowLoopDevices = true}}, &backend, [&](int p) { positions.push_back(p); }, cancel));
    ::close(holder);
    // The run ends in the unmount stage: position 3, which follows a successful unmount, is
    // missing.
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    EXPECT_EQ(BlkidValue(loop.node(), "TYPE"), "");
}

TEST_F(LoopFormat, AReattachedImageIsAnotherDisk) {
    std::optional<CardVolume> listed;
    {
        // The inner block detaches the image before it is attached again. losetup -f may then give
        // out the same node, with the same name, number and size; the disk sequence still differs.
        LoopDevice first(image);
        if (!first.ok()) GTEST_SKIP() << "no loop device free";
        listed = VolumeOf(first);
        ASSERT_TRUE(listed);
        ASSERT_NE(listed->diskSequence, 0u) << "this kernel numbers no disks";
    }
    LoopDevice second(image);
    if (!second.ok()) GTEST_SKIP() << "no loop device free";
    DirectFormatBackend backend{SystemRoots{}};
    EXPECT_FALSE(RunFormat(
        {*listed, {}, {.allowLoopDevices = true}}, &backend, [](int) {}, cancel));
    EXPECT_EQ(BlkidValue(second.node(), "TYPE"), "");
}

}  // namespace
}  // namespace lkv
