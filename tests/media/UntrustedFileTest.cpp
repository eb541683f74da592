// SPDX-License-Identifier: GPL-3.0-or-later
// Files a card should not hold: FIFOs named like recordings, and boxes that
// announce far more side data than any camera writes.

#include "media/ContainerProbe.h"
#include "media/DataDirStruct.h"
#include "media/RecordingMetadata.h"

#include "tests/support/BoxWriter.h"
#include "tests/support/CameraFile.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace lkv {
namespace {

using namespace lkv::test;
using namespace std::chrono_literals;

// Runs call on its own thread. A reader that blocks in open() on one of the
// FIFOs in folder is set free by opening that FIFO for writing, so a fault
// fails the test instead of hanging it.
template <typename Call>
auto WithoutBlocking(const std::filesystem::path& folder, Call call) {
    // open() for reading on a FIFO waits until a writer appears, so the call gets its own thread
    // and this one keeps the clock.
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(20s) == std::future_status::timeout) {
        ADD_FAILURE() << "blocked on opening a FIFO in " << folder;
        // One round may not be enough: the call can go on to block on another FIFO, or may not
        // have reached open() yet.
        while (done.wait_for(50ms) == std::future_status::timeout) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                // With O_NONBLOCK this open fails at once when nobody is reading the FIFO, instead
                // of blocking this thread too. When it succeeds, the waiting reader's open()
                // returns, and the close then gives that reader end of file.
                const int writer = ::open(entry.path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) ::close(writer);
            }
        }
    }
    // get() hands on the call's result or rethrows its exception. It would wait without limit on a
    // blocked call, which is why the loop above has to free the thread first.
    return done.get();
}

class NamedPipes : public ::testing::Test {
  protected:
    std::filesystem::path Fifo(const std::string& name) {
        const auto path = dir_ / name;
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        return path;
    }

    TempDir dir_;
};

TEST_F(NamedPipes, AreNeitherOpenedForReadingNorProbed) {
    const auto fifo = Fifo("R160525_133000fn.mp4");
    const auto& dir = dir_.path();
    const auto failure = WithoutBlocking(dir, [&] { return FileSource(fifo, FileLock::Shared).Failure(); });
    EXPECT_EQ(failure, OpenFailure::Other);
    EXPECT_FALSE(WithoutBlocking(dir, [&] { return ProbeContainerLayout(fifo); }));
    EXPECT_EQ(WithoutBlocking(dir, [&] { return ProbeCameraFile(ContainerMp4, fifo); }), 0);
    RecordingMetadata m;
    EXPECT_FALSE(WithoutBlocking(dir, [&] { return ReadRecordingMetadata(m, fifo); }));
}

TEST_F(NamedPipes, AreLeftOutOfTheCatalogue) {
    // The catalogue needs a string source, a message sink and a row sink to run. These three do as
    // little as they can, since the test looks at Entries() alone.
    class Strings final : public StringSource {
      public:
        std::string LoadText(ids::StringId, LanguageId) const override { return "kind"; }
    } strings;
    class Messages final : public UserMessages {
      public:
        void ShowMessage(const std::string&) override {}
    } messages;
    class Rows final : public RecordingRowSink {
      public:
        void AppendRow(const RecordingRow&) override {}
        void RemoveAllRows() override {}
    } rows;

    // Every probe path: the ".mp4" check, the layout check of a long ".mov"
    // name, and the camera check of a 20-character ".mov".
    for (const char* name : {"R160525_133000fn.mp4", "R160525_133001fe_long.mov", "R160525_133002fe.mov"}) Fifo(name);
    // One real camera file beside the FIFOs tells a scan that passes over them from a scan that
    // gave up and found nothing.
    WriteBytes(dir_ / "R160525_133003fn.mp4", MakeCameraFile({}));
    DataDirStruct catalogue(strings, messages);
    WithoutBlocking(dir_.path(), [&] { catalogue.OpenFolder(dir_.path(), rows); });
    ASSERT_EQ(catalogue.Entries().size(), 1u);
    // The catalogue's key is the file name in lower case.
    EXPECT_TRUE(catalogue.Entries().contains("r160525_133003fn.mp4"));
}

// A recording whose one box announces `announced` bytes of data, written as a
// sparse file, followed by a "SPDP" box of two speeds that the walk must reach.
std::filesystem::path SparseRecording(const TempDir& dir, const Bytes& head, std::uint64_t announcedEnd) {
    const auto path = dir / "R160525_133000fn.mp4";
    WriteBytes(path, head);
    const std::int32_t speeds[] = {5, 6};
    const Bytes tail = SpdpBox(speeds);
    // Opened without O_TRUNC, so the head just written stays in place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    // Writing far past the end leaves a hole that reads as zeros, so a file of over a gigabyte
    // takes little disk space. The tail has to land exactly where the announced box ends, or the
    // walk would not find its header.
    EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), off_t(announcedEnd)), ssize_t(tail.size()));
    ::close(fd);
    return path;
}

TEST(OversizedSideData, HugeSensorAndSpeedBoxesAreLeftOutAndTheWalkGoesOn) {
    // Eight bytes of header come before the data. At 12 bytes a reading the data would be 100
    // million sensor readings; at 4 bytes a speed, 300 million speeds. The sum still fits the
    // ordinary 32-bit size field.
    constexpr std::uint32_t kBoxSize = 8 + 1'200'000'000;  // 100 million readings
    for (const char* type : {"SENS", "SPDP"}) {
        TempDir dir;
        const Bytes head = Concat({FtypBox(), U32BE(kBoxSize), BytesOf(type)});
        const auto path = SparseRecording(dir, head, FtypBox().size() + kBoxSize);
        RecordingMetadata m;
        ASSERT_TRUE(ReadRecordingMetadata(m, path)) << type;
        EXPECT_EQ(m.gsensorCount, 0) << type;
        EXPECT_TRUE(m.gsensorSamples.empty()) << type;
        // In the "SPDP" case this also shows that the huge box left no values of its own before
        // the small one.
        EXPECT_EQ(m.speedValues, (std::vector<std::int32_t>{5, 6})) << type << ": the box after it is read";
    }
}

TEST(OversizedSideData, HugeSideTrackTableIsUnusable) {
    constexpr std::uint32_t kEntries = 300'000'000;
    // The 20 bytes are the box header (8), version and flags (4), the common sample size (4) and
    // the entry count (4). A common size of 0 means that each sample has its own 4-byte entry in
    // the table.
    constexpr std::uint64_t kStszSize = 20 + 4ull * kEntries;
    const Bytes stszHead =
        Concat({U32BE(std::uint32_t(kStszSize)), BytesOf("stsz"), U32BE(0), U32BE(0), U32BE(kEntries)});
    // Each container announces just its own 8-byte header, so the boxes meant for its inside
    // follow straight after it. No parent size then has to cover the huge table.
    const Bytes moovHead = Concat({U32BE(8), BytesOf("moov"), U32BE(8), BytesOf("trak"), U32BE(8), BytesOf("mdia"),
                                   HdlrBox("sdsm"), U32BE(8), BytesOf("minf"), U32BE(8), BytesOf("stbl")});
    const Bytes head = Concat({FtypBox(), moovHead, stszHead});
    TempDir dir;
    // The head's size less the table's head is where the table begins; adding the announced size
    // gives its end.
    const auto path = SparseRecording(dir, head, head.size() - stszHead.size() + kStszSize);
    RecordingMetadata m;
    ASSERT_TRUE(ReadRecordingMetadata(m, path));
    // -1 marks a table that cannot be used, as opposed to a count of 0.
    EXPECT_EQ(m.sideSampleCount, -1);
    EXPECT_TRUE(m.sideSampleSizes.empty());
    EXPECT_EQ(m.speedCount, 2) << "the box after the table is read";
}

TEST(OversizedSideData, LimitsAreGenerous) {
    // 16 MiB is 16,777,216 bytes. That holds 4,194,304 speeds exactly, but 1,398,101 sensor
    // readings with 4 bytes over, which the expected count drops. The limit itself is still
    // accepted; one more reading or speed empties the whole box instead of shortening it.
    constexpr std::size_t kBoxDataLimit = 16u << 20;
    struct Case {
        const char* type;
        std::size_t dataBytes;
        std::int32_t expectedCount;
    } cases[] = {
        {"SENS", kBoxDataLimit, std::int32_t(kBoxDataLimit / 12)},
        {"SENS", kBoxDataLimit + 12, 0},
        {"SPDP", kBoxDataLimit, std::int32_t(kBoxDataLimit / 4)},
        {"SPDP", kBoxDataLimit + 4, 0},
    };
    for (const Case& c : cases) {
        RecordingMetadata m;
        ASSERT_TRUE(ReadRecordingMetadata(m, MemorySource(Concat({FtypBox(), Box(c.type, Zeros(c.dataBytes))}))));
        EXPECT_EQ(std::string(c.type) == "SENS" ? m.gsensorCount : m.speedCount, c.expectedCount)
            << c.type << " " << c.dataBytes;
    }

    // A table of one million entries is the largest accepted, and a single entry more makes it
    // unusable.
    for (const std::uint32_t samples : {1'000'000u, 1'000'001u}) {
        const std::vector<std::uint32_t> sizes(samples, 44);
        const Bytes trak = Box("trak", {Box("mdia", {HdlrBox("sdsm"), Box("minf", {Box("stbl", {StszBox(sizes)})})})});
        RecordingMetadata m;
        ASSERT_TRUE(ReadRecordingMetadata(m, MemorySource(Concat({FtypBox(), Box("moov", {trak})}))));
        EXPECT_EQ(m.sideSampleCount, samples == 1'000'000u ? 1'000'000 : -1) << samples;
    }
}

}  // namespace
}  // namespace lkv
