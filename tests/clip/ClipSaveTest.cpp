// SPDX-License-Identifier: GPL-3.0-or-later
// Clips saved from real recordings: stream copy across a join, the side data
// inside, the track beside, and nothing left behind when saving fails.

#include "tools/clip/ClipSave.h"

#include "media/ContainerProbe.h"
#include "media/RecordingMetadata.h"

#include "tests/support/CameraFile.h"
#include "tests/support/FfmpegClip.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <sstream>

namespace lkv {
namespace {

using namespace lkv::test;

// Runs a program to its end and returns its output followed by its error text. With both in one
// string, comparing with "" also shows that the program had nothing to complain about. A failing
// exit code is recorded, but the text is still returned.
std::string Tool(const std::vector<std::string>& argv) {
    ProcessOptions options;
    options.output = Stream::Capture;
    options.errors = Stream::Capture;
    const ProcessResult r = RunProcess(argv, options);
    EXPECT_EQ(r.exitCode, 0) << argv[0] << ": " << r.errors;
    return r.output + r.errors;
}

// Empty lines are dropped, so the number of lines is the number of records.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// "pts_time,md5" of each video packet.
std::vector<std::pair<double, std::string>> VideoPackets(const std::filesystem::path& file) {
    std::vector<std::pair<double, std::string>> packets;
    for (const std::string& line : Lines(Tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_data_hash",
                                              "MD5", "-show_entries", "packet=pts_time,data_hash", "-of", "csv=p=0",
                                              file.string()}))) {
        // The time is before the first comma and the hash is the rest of the line.
        const auto comma = line.find(',');
        packets.emplace_back(std::stod(line.substr(0, comma)), line.substr(comma + 1));
    }
    // ffprobe lists packets in the order they are stored, which with reordered frames isn't the
    // order they are shown in. Sorting by time makes the lists of two files comparable.
    std::sort(packets.begin(), packets.end());
    return packets;
}

// Names only, without the folder, and sorted, because a directory iterator promises no order.
// Tests compare the whole list, so a stray temporary file would show up.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// The two recordings are encoded once for the whole suite and only read by the tests, which write
// into folders of their own. Every value in them is numbered through both recordings, so a clip's
// side data shows exactly which seconds it was cut from.
class ClipSaveTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        // Two 4 s recordings back to back, a key frame each second, each with
        // a fix and a speed figure per second and 10 G-sensor samples a second.
        for (int n = 0; n < 2; ++n) {
            const auto plain = *dir_ / ("plain" + std::to_string(n) + ".mp4");
            MakeFfmpegClip(plain, {.width = 320, .height = 240, .fps = 10, .seconds = 4.0});
            SideData side;
            for (int s = 0; s < 4; ++s) {
                // n * 4 + s runs from 0 to 7 over both recordings, giving latitudes from -33.860
                // to -33.867 and speeds from 0 to 7.
                side.gpsSentences.push_back(RmcSentence('A', -33.86 - 0.001 * (n * 4 + s), 151.2, 10 + s));
                side.speeds.push_back(n * 4 + s);
            }
            // Sample k of the 80 has x = k / 100, so the second recording starts at 0.40.
            for (int i = 0; i < 40; ++i) side.gsensor.push_back({float(n * 40 + i) / 100, 0, 1});
            WriteBytes(Recording(n), GraftCameraBoxes(ReadBytes(plain), side));
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }

    // The names are four seconds apart, as the starts in Sources() are. Needs the folder made in
    // SetUpTestSuite.
    static std::filesystem::path Recording(int n) {
        return *dir_ / (n == 0 ? "R260812_083000fn.mp4" : "R260812_083004fn.mp4");
    }
    static std::vector<ClipSource> Sources() { return {{Recording(0), 0, 4}, {Recording(1), 4, 4}}; }

    // Static because the suite's set-up and tear-down are static and all its tests share the
    // folder.
    static inline std::unique_ptr<TempDir> dir_;
};

TEST_F(ClipSaveTest, JoinsTheStretchByStreamCopyFromTheKeyFrameBeforeItsStart) {
    TempDir out;
    const auto clip = out / "R260812_083002fn.mp4";
    // From inside the first recording to 2 s into the second, which starts at 4.
    const ClipSaveResult r = SaveClip({.sources = Sources(), .fromSeconds = 2.5, .toSeconds = 6.0, .out = clip});
    ASSERT_EQ(r.status, ClipSaveStatus::kSaved) << r.error;
    EXPECT_DOUBLE_EQ(r.startSeconds, 2.0);  // the key frame at or before 2.5
    // 2.0 to 6.0: the clip is half a second longer than asked, because a stream copy has to begin
    // at a key frame.
    EXPECT_NEAR(r.seconds, 4.0, 0.15);

    // The same codec and size, and the very packets of the two recordings.
    EXPECT_EQ(Tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name,width,height",
                   "-of", "csv=p=0", clip.string()}),
              "h264,320,240\n");
    // The first recording gives its packets from 2.0 on and the second those before 6.0 - 4 = 2.0.
    // The small margin puts a packet at exactly 2.0 into the first part and keeps it out of the
    // second, despite rounding in the printed times.
    std::vector<std::string> expected;
    for (const auto& [t, hash] : VideoPackets(Recording(0)))
        if (t >= 2.0 - 1e-6) expected.push_back(hash);
    for (const auto& [t, hash] : VideoPackets(Recording(1)))
        if (t < 2.0 - 1e-6) expected.push_back(hash);
    std::vector<std::string> got;
    for (const auto& [t, hash] : VideoPackets(clip)) got.push_back(hash);
    // Equal hashes in equal order: nothing was encoded again, lost or doubled at the join.
    EXPECT_EQ(got, expected);
    // Decodes the whole clip and throws the result away; an error on the way would appear as text.
    EXPECT_EQ(Tool({"ffmpeg", "-v", "error", "-i", clip.string(), "-f", "null", "-"}), "");

    // A camera recording with the stretch's side data.
    EXPECT_EQ(ProbeCameraFile(ContainerMp4, clip), 1);
    RecordingMetadata m;
    ASSERT_TRUE(ReadRecordingMetadata(m, clip));
    // Seconds 2 and 3 of the first recording, then 0 and 1 of the second. They follow the key
    // frame at 2.0, not the 2.5 that was asked for.
    EXPECT_EQ(m.speedValues, (std::vector<std::int32_t>{2, 3, 4, 5}));
    ASSERT_EQ(m.gpsCount, 4);
    EXPECT_EQ(m.gpsPoints[0].northSouth, 'S');
    // Second 2 is at -33.862: the sign is in the letter S, and the millionths are 862000.
    EXPECT_EQ(m.gpsPoints[0].latMicro, 862000);
    EXPECT_EQ(m.gpsPoints[3].latMicro, 865000);
    // Four seconds of 10 samples, numbers 20 to 59.
    ASSERT_EQ(m.gsensorCount, 40);
    EXPECT_FLOAT_EQ(m.gsensorSamples.front().x, 0.20f);
    EXPECT_FLOAT_EQ(m.gsensorSamples.back().x, 0.59f);

    // The track beside it, as another program reads it.
    ASSERT_TRUE(r.gpxWritten);
    EXPECT_EQ(r.gpx, out / "R260812_083002fn.gpx");
    // gpsbabel prints a point per line with the latitude first, and stod stops at the comma after
    // it.
    const auto points = Lines(Tool({"gpsbabel", "-i", "gpx", "-f", r.gpx.string(), "-o", "csv", "-F", "-"}));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(std::stod(points[0]), -33.862, 1e-6) << points[0];
    EXPECT_NEAR(std::stod(points[3]), -33.865, 1e-6) << points[3];
    // Nothing but the clip and its track, so no temporary file stays behind.
    EXPECT_EQ(FilesIn(out.path()), (std::vector<std::filesystem::path>{"R260812_083002fn.gpx", "R260812_083002fn.mp4"}));
}

TEST_F(ClipSaveTest, ACancelOrAnImpossibleJoinLeavesNothingAndKeepsTheOldFile) {
    TempDir out;
    const auto clip = out / "clip.mp4";
    // The same path is the target of the saves below that could have reached it, so each of them
    // must leave these bytes alone.
    WriteBytes(clip, BytesOf("the clip saved yesterday"));
    // The callback gets the share done so far and returns false to stop, here from one half on,
    // when work is already under way.
    const ClipSaveResult cancelled = SaveClip({.sources = Sources(), .fromSeconds = 0, .toSeconds = 8, .out = clip}, [](double share) { return share < 0.5; });
    EXPECT_EQ(cancelled.status, ClipSaveStatus::kCancelled);

    const auto other = out / "R260812_083008fn.mp4";
    // At 160 x 120 its packets can't continue a 320 x 240 stream without encoding. The error has
    // to name this file, the one that doesn't fit.
    MakeFfmpegClip(other, {.width = 160, .height = 120, .fps = 10, .seconds = 2.0});
    const ClipSaveResult mixed = SaveClip({.sources = {{Recording(1), 0, 4}, {other, 4, 2}}, .fromSeconds = 0, .toSeconds = 6, .out = clip});
    EXPECT_EQ(mixed.status, ClipSaveStatus::kFailed);
    EXPECT_NE(mixed.error.find("R260812_083008fn.mp4"), std::string::npos) << mixed.error;

    const ClipSaveResult nowhere = SaveClip({.sources = Sources(), .fromSeconds = 0, .toSeconds = 2, .out = out / "missing" / "clip.mp4"});
    EXPECT_EQ(nowhere.status, ClipSaveStatus::kFailed);
    // The recordings end at 8 s, so this stretch holds nothing. That has a status of its own,
    // apart from a failure.
    const ClipSaveResult nothing = SaveClip({.sources = Sources(), .fromSeconds = 20, .toSeconds = 30, .out = clip});
    EXPECT_EQ(nothing.status, ClipSaveStatus::kNothingRecorded);

    EXPECT_EQ(ReadBytes(clip), BytesOf("the clip saved yesterday"));
    // The second file is the one made above for the join; the saves added nothing.
    EXPECT_EQ(FilesIn(out.path()), (std::vector<std::filesystem::path>{"R260812_083008fn.mp4", "clip.mp4"}));
}

TEST_F(ClipSaveTest, AFullDiskSaysSoAndKeepsTheOldFile) {
    TempDir out;
    const auto small = out / "card";
    std::filesystem::create_directory(small);
    // Mounting needs rights that an ordinary user lacks, so the test is skipped there instead of
    // failing.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small medium here";
    // Unmounts however the test ends, also when an ASSERT returns early. Declared after the
    // TempDir, it is destroyed first, so the mount is gone before the folder. MNT_DETACH works
    // even while something still holds a file open there.
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    const auto clip = small / "clip.mp4";
    // Written while there is still room; the 8 s clip is then meant to outgrow the 64 KB.
    WriteBytes(clip, BytesOf("kept"));
    const ClipSaveResult r = SaveClip({.sources = Sources(), .fromSeconds = 0, .toSeconds = 8, .out = clip});
    EXPECT_EQ(r.status, ClipSaveStatus::kFailed);
    // A full disk is told apart from other failures by this flag; the status is the same kFailed.
    EXPECT_TRUE(r.diskFull) << r.error;
    EXPECT_EQ(ReadBytes(clip), BytesOf("kept"));
    // The unfinished clip is gone as well, so it doesn't go on filling the medium.
    EXPECT_EQ(FilesIn(small), (std::vector<std::filesystem::path>{"clip.mp4"}));
}

}  // namespace
}  // namespace lkv
