// SPDX-License-Identifier: GPL-3.0-or-later
// Camera boxes grafted onto a real ffmpeg recording: the reader finds them,
// and the media data is still where the recording's tables say.

#include "media/ContainerProbe.h"
#include "media/RecordingMetadata.h"

#include "tests/support/CameraFile.h"
#include "tests/support/FfmpegClip.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace lkv {
namespace {

using namespace lkv::test;

// Grafts camera side data onto a clip made by ffmpeg, once for each of three placements, then
// examines the result from two sides: the metadata reader must find the side data, and ffprobe and
// ffmpeg must still decode the media. Output runs those tools through a shell and returns what
// they write to standard output. It yields an empty string if the pipe cannot be opened, and the
// pipe is closed on return by its deleter.
std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get())) out += buffer.data();
    return out;
}

TEST(GraftedRecording, ReadableByTheReaderAndStillDecodable) {
    TempDir dir;
    const auto plain = dir / "plain.mp4";
    MakeFfmpegClip(plain, {.width = 320, .height = 240, .fps = 10, .seconds = 2.0, .clock = 1464183000});
    SideData side;
    for (int i = 0; i < 3; ++i) side.gpsSentences.push_back(RmcSentence('A', 35.0 + i * 0.001, 139.0, 20.0 + i));
    side.gsensor = {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}};
    side.speeds = {36, 37};

    for (const SidePlacement placement : {SidePlacement::TopLevel, SidePlacement::InUdat, SidePlacement::SideTrack}) {
        const auto path = dir / ("R160525_133000fn" + std::to_string(int(placement)) + ".mp4");
        WriteBytes(path, GraftCameraBoxes(ReadBytes(plain), side, {placement}));
        EXPECT_EQ(ProbeCameraFile(ContainerMp4, path), 1);
        RecordingMetadata m;
        ASSERT_TRUE(ReadRecordingMetadata(m, path));
        // 10 frames per second for 2.0 seconds give the 20 frames expected here and from ffprobe
        // below.
        EXPECT_EQ(m.videoFrameCount, 20) << int(placement);
        EXPECT_EQ(m.gpsCount, 3) << int(placement);
        EXPECT_EQ(m.gsensorCount, 3) << int(placement);
        EXPECT_EQ(m.speedCount, 2) << int(placement);
        // Every frame and the sound still decode from the moved media data.
        const std::string frames = Output(
            "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
            "stream=nb_read_frames -of csv=p=0 '" +
            path.string() + "'");
        EXPECT_EQ(frames, "20\n") << int(placement);
        // The pipe carries standard output only, so 2>&1 is what brings ffmpeg's error messages
        // into the string; without it the comparison with an empty string would see none of them.
        const std::string errors =
            Output("ffmpeg -v error -i '" + path.string() + "' -map 0:v:0 -map 0:a:0 -f null - 2>&1");
        EXPECT_EQ(errors, "") << int(placement);
    }
}

}  // namespace
}  // namespace lkv
