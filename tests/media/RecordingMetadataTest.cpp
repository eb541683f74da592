// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/RecordingMetadata.h"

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

// Builds small recordings in memory, box by box, and compares what the metadata reader extracts:
// frame count, GPS points, acceleration samples and speeds. DriveWithLateFix and SideTrackFile
// make the inputs, and Read runs the reader on them and checks its return value, so a test can go
// straight to the counts. The same side data may sit in top-level boxes, in a udat box or in
// samples of a separate track, and must come out alike. Damaged input mostly shortens the result
// rather than failing the read, so many tests expect success with fewer entries.
std::string Fix(char status, double lat, double lon, double knots = 12.0) {
    return RmcSentence(status, lat, lon, knots);
}

RecordingMetadata Read(const Bytes& file, bool expectOk = true) {
    RecordingMetadata m;
    EXPECT_EQ(ReadRecordingMetadata(m, MemorySource(file)), expectOk);
    return m;
}

// Six fixes, the first two without a position, six acceleration samples and four speeds. The
// differing lengths show that speeds are counted apart from the rest, and -1 that a speed may be
// negative.
SideData DriveWithLateFix() {
    SideData side;
    side.gpsSentences = {Fix('V', 0, 0),
                         Fix('V', 0, 0),
                         Fix('A', 35.5, 139.75),
                         Fix('A', 35.5001, 139.7501),
                         Fix('A', 35.5002, 139.7502),
                         Fix('A', 35.5003, 139.7503)};
    side.gsensor = {{0.1f, -0.2f, 0.98f}, {-1.5f, 0.25f, 1.0f},  {0, 0, 0},
                    {2.5f, -3.25f, 0.5f}, {0.01f, 0.02f, 0.03f}, {-0.5f, 0.5f, -0.5f}};
    side.speeds = {-1, 30, 31, 32};
    return side;
}

class SidePlacements : public ::testing::TestWithParam<SidePlacement> {};

TEST_P(SidePlacements, LeadingInvalidFixesCopyTheFirstValidOne) {
    const SideData side = DriveWithLateFix();
    // 450 is the video frame count written to the file, which the reader must return whatever the
    // placement of the side data.
    const RecordingMetadata m = Read(MakeCameraFile(side, {GetParam(), true, 450}));
    EXPECT_EQ(m.videoFrameCount, 450);
    ASSERT_EQ(m.gpsCount, 6);
    // Points 0 and 1 had status 'V'; after reading they carry the position of point 2, 35.5 and
    // 139.75 degrees, with speed 0.
    for (int i : {0, 1}) {
        const GpsTrackPoint& p = m.gpsPoints[std::size_t(i)];
        EXPECT_TRUE(p.IsValid());
        EXPECT_EQ(p.fillState, kFillCopied);
        EXPECT_EQ(p.speedKnots, 0);
        EXPECT_EQ(p.latDegrees, 35);
        EXPECT_EQ(p.latMicro, 500000);
        EXPECT_EQ(p.lonMicro, 750000);
    }
    EXPECT_EQ(m.gpsPoints[2].fillState, kFillDecoded);
    EXPECT_DOUBLE_EQ(m.gpsPoints[2].speedKnots, 12.0);
    ASSERT_EQ(m.gsensorCount, 6);
    // Boxes hold binary floats and must match exactly; two-decimal text can be off by half of its
    // last digit, 0.005.
    const float tolerance = GetParam() == SidePlacement::SideTrack ? 0.005f : 0.0f;  // text keeps two decimals
    for (std::size_t i = 0; i < side.gsensor.size(); ++i) {
        EXPECT_NEAR(m.gsensorSamples[i].x, side.gsensor[i].x, tolerance) << i;
        EXPECT_NEAR(m.gsensorSamples[i].y, side.gsensor[i].y, tolerance) << i;
        EXPECT_NEAR(m.gsensorSamples[i].z, side.gsensor[i].z, tolerance) << i;
    }
    ASSERT_EQ(m.speedCount, 4);
    EXPECT_EQ(m.speedValues, side.speeds);
    // The table of sample sizes is only a working store: none of it may remain in the result, not
    // even after a side track was read.
    EXPECT_TRUE(m.sideSampleSizes.empty());
}

INSTANTIATE_TEST_SUITE_P(Placements, SidePlacements,
                         ::testing::Values(SidePlacement::TopLevel, SidePlacement::InUdat, SidePlacement::SideTrack),
                         [](const auto& info) {
                             switch (info.param) {
                                 case SidePlacement::TopLevel: return "TopLevel";
                                 case SidePlacement::InUdat: return "InUdat";
                                 default: return "SideTrack";
                             }
                         });

TEST(ReadRecordingMetadata, BoxesInsideUdtaAreNotRead) {
    // InUdta differs by two swapped letters from InUdat, which is read. The video frames are still
    // counted, so the file as a whole is accepted and only the side data is passed over.
    const RecordingMetadata m = Read(MakeCameraFile(DriveWithLateFix(), {SidePlacement::InUdta, true, 10}));
    EXPECT_EQ(m.videoFrameCount, 10);
    EXPECT_EQ(m.gpsCount, 0);
    EXPECT_EQ(m.gsensorCount, 0);
    EXPECT_EQ(m.speedCount, 0);
}

TEST(ReadRecordingMetadata, RefusesFilesThatDoNotStartWithFtyp) {
    RecordingMetadata m;
    // The 7 is a marker: a refused file must leave the caller's structure as it was. Both a moov
    // box ahead of ftyp and an empty source are refused.
    m.videoFrameCount = 7;
    EXPECT_FALSE(ReadRecordingMetadata(m, MemorySource(Concat({Box("moov", {}), FtypBox()}))));
    EXPECT_FALSE(ReadRecordingMetadata(m, MemorySource(Bytes{})));
    EXPECT_EQ(m.videoFrameCount, 7);
}

TEST(ReadRecordingMetadata, ReturnsAtOnceWhenAlreadyRead) {
    RecordingMetadata m;
    // One stored sample is enough to count as already read. The reader then returns true before it
    // looks at the source, which is why neither garbage nor a path that does not exist makes it
    // fail. To read another recording, start with a fresh structure.
    m.gsensorSamples.push_back({1, 2, 3});
    m.gsensorCount = 1;
    EXPECT_TRUE(ReadRecordingMetadata(m, MemorySource(BytesOf("garbage"))));
    EXPECT_TRUE(ReadRecordingMetadata(m, "/nonexistent/file.mp4"));
    EXPECT_EQ(m.gsensorCount, 1);
}

TEST(ReadRecordingMetadata, GpsrSentenceLimit) {
    for (const int count : {999, 1000}) {
        SideData side;
        side.gpsSentences.assign(std::size_t(count), Fix('A', 1.5, 2.5));
        const RecordingMetadata m = Read(MakeCameraFile(side));
        // At 1000 sentences the whole list is dropped, not cut to 999.
        EXPECT_EQ(m.gpsCount, count == 999 ? 999 : 0) << count;
        EXPECT_EQ(m.gpsPoints.size(), count == 999 ? 999u : 0u) << count;
    }
}

TEST(ReadRecordingMetadata, GpsrCountingStopsAtAMalformedEntry) {
    const std::string good = Fix('A', 10, 20);
    Bytes payload;
    for (int i = 0; i < 2; ++i) {
        // Each entry is one length byte followed by that many characters, with nothing between
        // entries.
        payload.push_back(std::byte(good.size()));
        Append(payload, BytesOf(good));
    }
    // The length is true to the 22 characters that follow and they do begin with '$', so the size
    // alone ends the count. The good entry after it is not reached, which leaves 2.
    payload.push_back(std::byte(22));  // too short to be a sentence
    Append(payload, BytesOf("$" + std::string(21, 'x')));
    payload.push_back(std::byte(good.size()));
    Append(payload, BytesOf(good));
    const RecordingMetadata m = Read(Concat({FtypBox(), Box("GPSR", payload)}));
    EXPECT_EQ(m.gpsCount, 2);

    Bytes noDollar = Concat({Bytes{std::byte(good.size())}, BytesOf("#" + good.substr(1))});
    EXPECT_EQ(Read(Concat({FtypBox(), Box("GPSR", noDollar)})).gpsCount, 0);
    // The length byte claims one character more than the box holds, so the entry is refused even
    // though its sentence is whole.
    Bytes overlong = Concat({Bytes{std::byte(good.size() + 1)}, BytesOf(good)});
    EXPECT_EQ(Read(Concat({FtypBox(), Box("GPSR", overlong)})).gpsCount, 0) << "entry longer than the box";
}

TEST(ReadRecordingMetadata, GpsrChecksumFaultsHoldTheLastFix) {
    std::string broken = Fix('A', 10, 20);
    // Changes one character of the body and leaves the checksum, so the two disagree.
    broken[8] = broken[8] == '1' ? '2' : '1';
    SideData side;
    side.gpsSentences = {broken, Fix('A', 10, 20), broken};
    const RecordingMetadata m = Read(MakeCameraFile(side));
    // The first broken sentence finds nothing to hold and leaves a zero point, the second holds
    // the fix of point 1, and point 0 is filled from point 1 at the end. All three count.
    ASSERT_EQ(m.gpsCount, 3);
    EXPECT_TRUE(m.gpsPoints[0].IsValid()) << "the leading zero point is filled from the first valid one";
    EXPECT_EQ(m.gpsPoints[2].fillState, kFillCopied);
    EXPECT_EQ(m.gpsPoints[2].latDegrees, 10);
    EXPECT_EQ(m.gpsPoints[2].speedKnots, 0);
}

TEST(ReadRecordingMetadata, SensKeepsWholeRecordsOnly) {
    // A record is three 4-byte floats, 12 bytes. 30 bytes make two records, and the 6 left over
    // are dropped.
    const Bytes payload = Concat({Zeros(24), Zeros(6)});
    const RecordingMetadata m = Read(Concat({FtypBox(), Box("SENS", payload)}));
    EXPECT_EQ(m.gsensorCount, 2);
    EXPECT_EQ(m.gsensorSamples.size(), 2u);
}

// Side-data track samples of the given sizes; each holds a sentence, or the
// 44-byte sensor text.
Bytes SideTrackFile(const std::vector<std::uint32_t>& sizes, std::optional<std::uint32_t> stcoCount = {},
                    std::optional<std::uint32_t> stszCount = {}) {
    Bytes samples;
    std::vector<std::uint32_t> offsets;
    const Bytes head = FtypBox();
    const Bytes tail;
    // Sample data first, at a known place right after ftyp.
    std::uint32_t at = std::uint32_t(head.size() + 8);
    for (const std::uint32_t n : sizes) {
        offsets.push_back(at);
        at += n;
        if (n == 44) {
            Append(samples, BytesOf(GSensorText(1.25f, -0.5f, 9.75f)));
        } else {
            Bytes s(n, std::byte{' '});
            // The first byte stands where the length goes; the text follows from index 1, padded
            // with blanks or cut to the sample size.
            s[0] = std::byte(n + 1);
            // The current offset is already in the list, so the first sample has latitude 2, and
            // each later one shows its place in the track plus 1.
            const std::string text = Fix('A', 1.0 + offsets.size(), 2.0);
            for (std::size_t i = 1; i < n && i - 1 < text.size(); ++i) s[i] = std::byte(text[i - 1]);
            Append(samples, s);
        }
    }
    Bytes stsz = StszBox(sizes);
    if (stszCount) {
        const Bytes c = U32BE(*stszCount);
        // In stsz the count follows size, type, version and flags, and the common sample size, 4
        // bytes each, hence 16. In stco there is no common size, hence 12 below. Only the count
        // changes; the entries and the box size stay, so the tables contradict themselves.
        std::copy(c.begin(), c.end(), stsz.begin() + 16);
    }
    Bytes stco = StcoBox(offsets);
    if (stcoCount) {
        const Bytes c = U32BE(*stcoCount);
        std::copy(c.begin(), c.end(), stco.begin() + 12);
    }
    const Bytes trak = Box("trak", {Box("mdia", {HdlrBox("sdsm", true), Box("minf", {Box("stbl", {stsz, stco})})})});
    return Concat({head, Box("free", samples), Box("moov", {trak})});
}

TEST(ReadRecordingMetadata, SideTrackStopsAtAnOutOfRangeSample) {
    const std::string sentence = Fix('A', 1, 2);
    const std::uint32_t s = std::uint32_t(sentence.size() + 1);
    for (const std::uint32_t bad : {22u, 256u}) {
        // Before the bad sample come a sentence, a sensor text and a sentence, hence 2 and 1. The
        // array has 5 points because all samples but the two of 44 bytes get a slot, the bad one
        // included. Loops must therefore run to gpsCount, not to the array's size.
        const RecordingMetadata m = Read(SideTrackFile({s, 44, s, bad, s, 44, s}));
        EXPECT_EQ(m.sideSampleCount, 7) << bad;
        EXPECT_EQ(m.gpsCount, 2) << bad;
        EXPECT_EQ(m.gsensorCount, 1) << bad;
        EXPECT_EQ(m.gpsPoints.size(), 5u) << "sized by the table, " << bad;
    }
}

TEST(ReadRecordingMetadata, SideTrackSensorTextColumns) {
    const std::string sentence = Fix('A', 1, 2);
    const std::uint32_t s = std::uint32_t(sentence.size() + 1);
    const RecordingMetadata m = Read(SideTrackFile({44, s, 44, s, 44, s}));
    ASSERT_EQ(m.gsensorCount, 3);
    EXPECT_FLOAT_EQ(m.gsensorSamples[0].x, 1.25f);
    EXPECT_FLOAT_EQ(m.gsensorSamples[0].y, -0.5f);
    EXPECT_FLOAT_EQ(m.gsensorSamples[0].z, 9.75f);
    EXPECT_EQ(m.gpsCount, 3);
    // The third sentence is the sixth sample of the track, so its latitude is 1 + 6 = 7. A wrong
    // pairing of offsets and samples would show here.
    EXPECT_EQ(m.gpsPoints[2].latDegrees, 7);
}

TEST(ReadRecordingMetadata, SideTrackTablesThatDisagree) {
    const std::uint32_t s = std::uint32_t(Fix('A', 1, 2).size() + 1);
    const std::vector<std::uint32_t> sizes = {s, s, s, s, s, s};
    {
        // The last argument overwrites the stsz count: 5 announced for 6 entries. A size table
        // that does not match its count is refused whole and marked with -1.
        const RecordingMetadata m = Read(SideTrackFile(sizes, {}, 5));
        EXPECT_EQ(m.sideSampleCount, -1);
        EXPECT_EQ(m.gpsCount, 0);
    }
    {
        // Four bytes for each of 0x7FFFFFFF entries is more than 32 bits can hold, so the
        // comparison with the table's length must not wrap.
        const RecordingMetadata m = Read(SideTrackFile(sizes, {}, 0x7FFFFFFF));
        EXPECT_EQ(m.sideSampleCount, -1) << "a huge count the table cannot hold";
    }
    {
        // Here the stco count is 5 while the sizes stay good, so 6 samples are counted but none is
        // read.
        const RecordingMetadata m = Read(SideTrackFile(sizes, 5));
        EXPECT_EQ(m.sideSampleCount, 6);
        EXPECT_TRUE(m.gpsPoints.empty()) << "offsets that do not match the sizes are not used";
    }
    {
        const RecordingMetadata m = Read(SideTrackFile({s, s, s, s}));
        EXPECT_EQ(m.sideSampleCount, 0) << "a table of 16 bytes is too short to count";
    }
}

TEST(ReadRecordingMetadata, SizeTableWithoutOffsetsLeavesEarlierArraysConsistent) {
    const GSensorSample samples[] = {{1, 2, 3}, {4, 5, 6}};
    const std::vector<std::uint32_t> sizes(8, 44);
    const Bytes trak = Box("trak", {Box("mdia", {HdlrBox("sdsm"), Box("minf", {Box("stbl", {StszBox(sizes)})})})});
    // The SENS box comes first and yields two samples. The track then lists eight samples of
    // sensor size but no offsets, so the array must not be resized to 8 while the count stays at
    // 2.
    const RecordingMetadata m = Read(Concat({FtypBox(), SensBox(samples), Box("moov", {trak})}));
    EXPECT_EQ(m.sideSampleCount, 8);
    EXPECT_EQ(m.gsensorCount, 2);
    EXPECT_EQ(m.gsensorSamples.size(), 2u);
}

TEST(ReadRecordingMetadata, SideTrackSizeTableBeyondTheFile) {
    // stsz announces a table far larger than the file holds.
    const Bytes stsz =
        Concat({U32BE(20 + 4 * 1000000), BytesOf("stsz"), U32BE(0), U32BE(0), U32BE(1000000), Zeros(40)});
    // The table announces 1000000 entries, a box of 4000020 bytes, but only 40 bytes, ten entries,
    // follow. The reader must refuse it with -1 and keep no sizes.
    const Bytes file = Concat({FtypBox(), U32BE(8 + 8 + 8 + 12 + 8 + stsz.size()), BytesOf("moov"),
                               Box("trak", {Box("mdia", {HdlrBox("sdsm")})}), stsz});
    const RecordingMetadata m = Read(file);
    EXPECT_EQ(m.sideSampleCount, -1);
    EXPECT_TRUE(m.sideSampleSizes.empty());
}

TEST(ReadRecordingMetadata, HandlerKinds) {
    // A sound track's sample table does not count as video frames; a QuickTime
    // media handler ("mhlr") names the video track as well as an MP4 one does.
    const Bytes sound = Box("trak", {Box("mdia", {HdlrBox("soun"), Box("minf", {Box("stbl", {StszCountOnly(99)})})})});
    const Bytes video =
        Box("trak", {Box("mdia", {HdlrBox("vide", true), Box("minf", {Box("stbl", {StszCountOnly(42)})})})});
    // The payload starts with 4 bytes of version and flags, then the handler's class, then its
    // kind. The kind says "vide", but class "dhlr" describes how data is stored, not what a track
    // holds, so the count of 7 must not be used.
    const Bytes dataHandler = Box("hdlr", Concat({U32BE(0), BytesOf("dhlr"), BytesOf("vide"), Zeros(13)}));
    const Bytes ignored = Box("trak", {Box("mdia", {dataHandler, Box("minf", {Box("stbl", {StszCountOnly(7)})})})});
    EXPECT_EQ(Read(Concat({FtypBox(), Box("moov", {sound, video})})).videoFrameCount, 42);
    EXPECT_EQ(Read(Concat({FtypBox(), Box("moov", {ignored})})).videoFrameCount, 0);
}

TEST(ReadRecordingMetadata, WalkEnds) {
    SideData side;
    side.speeds = {5, 6};
    const Bytes speeds = SpdpBox(side.speeds);
    // The speeds follow the box under test, so finding 2 means the walk got past it and 0 that it
    // stopped. In the last case the box claims 4008 bytes but 14 are there: three whole values and
    // 2 bytes that are dropped. The huge size would, if added without care, wrap to an earlier
    // position.
    struct Case {
        const char* name;
        Bytes file;
        int expectedSpeeds;
    } cases[] = {
        {"UnknownBoxStopsTheWalk", Concat({FtypBox(), Box("zzzz", Zeros(4)), speeds}), 0},
        {"KnownBoxesAreSkipped", Concat({FtypBox(), Box("TIME", Zeros(4)), Box("ENCY", Zeros(9)), speeds}), 2},
        {"LargeMdatIsSkipped", Concat({FtypBox(), LargeBox("mdat", Zeros(100)), speeds}), 2},
        {"SizeBelowEight", Concat({FtypBox(), U32BE(7), BytesOf("free"), speeds}), 0},
        {"ZeroSizedFtyp", Concat({U32BE(0), BytesOf("ftyp"), speeds}), 0},
        {"HugeSkipDoesNotWrap", Concat({FtypBox(), BoxHeaderOnly("free", 0xFFFFFFFFFFFFFF00ull), speeds}), 0},
        {"TruncatedBoxKeepsWhatIsThere",
         Concat({FtypBox(), U32BE(8 + 4 * 1000), BytesOf("SPDP"), U32LE(5), U32LE(6), U32LE(7), Zeros(2)}), 3},
    };
    for (const Case& c : cases) {
        // Each case starts with an ftyp box, so a walk that ends early still counts as a
        // successful read.
        const RecordingMetadata m = Read(c.file);
        EXPECT_EQ(m.speedCount, c.expectedSpeeds) << c.name;
        EXPECT_EQ(m.speedValues.size(), std::size_t(c.expectedSpeeds)) << c.name;
    }
}

TEST(ReadRecordingMetadata, FromFileAndItsFailures) {
    TempDir dir;
    const auto path = dir / "R160525_133000fn.mp4";
    WriteBytes(path, MakeCameraFile(DriveWithLateFix()));
    RecordingMetadata m;
    // Starts as Other so that None afterwards proves the reader wrote it.
    OpenFailure failure = OpenFailure::Other;
    EXPECT_TRUE(ReadRecordingMetadata(m, path, &failure));
    EXPECT_EQ(failure, OpenFailure::None);
    EXPECT_EQ(m.gpsCount, 6);

    RecordingMetadata missing;
    EXPECT_FALSE(ReadRecordingMetadata(missing, dir / "gone.mp4", &failure));
    EXPECT_EQ(failure, OpenFailure::NotFound);

    // A flock lock belongs to one open of the file, so it conflicts with another open even in the
    // same process. Closing the descriptor releases it.
    const int holder = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    RecordingMetadata locked;
    EXPECT_FALSE(ReadRecordingMetadata(locked, path, &failure));
    EXPECT_EQ(failure, OpenFailure::SharingViolation);
    close(holder);

    RecordingMetadata folder;
    // A directory exists but is not a readable recording, so it is reported as Other and not as
    // NotFound.
    EXPECT_FALSE(ReadRecordingMetadata(folder, dir.path(), &failure));
    EXPECT_EQ(failure, OpenFailure::Other);
}

}  // namespace
}  // namespace lkv
