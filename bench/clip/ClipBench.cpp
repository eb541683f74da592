// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a clip by stream copy: how many times real time, beside ffmpeg
// copying the same stretch of the same two recordings in the same run.
//   build/bin/lkv_bench_clip [--seconds N]   (the length of each recording, default 60)

#include "tools/clip/ClipSave.h"

#include "tests/support/CameraFile.h"
#include "tests/support/FfmpegClip.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace lkv;
using namespace lkv::test;
using Clock = std::chrono::steady_clock;

// Two synthetic camera recordings are built in a temporary directory, then clips are cut from them
// with SaveClip and with ffmpeg, and the wall times are compared. The first part copies streams
// across the join of the recordings; the second encodes again with text burned in. The two
// programs take turns within each run, so a change in machine load tends to touch both. Results
// are medians, the middle of the sorted times: index 2 of five runs, index 1 of three.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this must come
    // first. A value already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the burned-in text's fonts
    double seconds = 60;
    // The bound keeps argv[i + 1] a real argument, so a --seconds at the very end is ignored and
    // the default stays.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--seconds") seconds = std::stod(argv[i + 1]);

    TempDir dir;
    std::vector<ClipSource> sources;
    for (int n = 0; n < 2; ++n) {
        const auto plain = dir / ("plain" + std::to_string(n) + ".mp4");
        MakeFfmpegClip(plain, {.width = 1920, .height = 1080, .fps = 30, .seconds = seconds, .beeps = false});
        SideData side;
        // One GPS sentence and one speed go in for each whole second, and ten G-sensor samples:
        // 60, 60 and 600 at the default length.
        for (int s = 0; s < int(seconds); ++s) {
            side.gpsSentences.push_back(RmcSentence('A', 35.68 + s * 1e-4, 139.76, 25, "GP", s));
            side.speeds.push_back(46);
        }
        for (int i = 0; i < int(seconds) * 10; ++i) side.gsensor.push_back({0.01f, -0.02f, 1.0f});
        // The clock times in the two names are one minute apart, which matches recordings of the
        // default 60 seconds.
        const auto recording = dir / (n == 0 ? "R260812_083000fn.mp4" : "R260812_083100fn.mp4");
        WriteBytes(recording, GraftCameraBoxes(ReadBytes(plain), side));
        // The second recording starts on the shared timeline where the first ends: 0 and 60 by
        // default.
        sources.push_back({recording, n * seconds, seconds});
    }
    // With 60 second recordings the clip runs from 30 to 90, the last half of the first and the
    // first half of the second.
    const double from = seconds / 2, to = seconds * 3 / 2;  // across the join

    std::ofstream list(dir / "list.txt");
    // ffmpeg's inpoint and outpoint count within their own file, so the end at 90 on the shared
    // timeline becomes 90 - 60 = 30 in the second recording.
    list << "file '" << sources[0].path.string() << "'\ninpoint " << from << "\nfile '" << sources[1].path.string()
         << "'\noutpoint " << to - seconds << "\n";
    // Closing flushes the list to disk before ffmpeg, a separate process, reads it.
    list.close();

    std::vector<double> ours, theirs;
    for (int run = 0; run < 5; ++run) {
        const auto out = dir / "clip.mp4";
        auto start = Clock::now();
        const ClipSaveResult r = SaveClip({.sources = sources, .fromSeconds = from, .toSeconds = to, .out = out});
        // The time is taken before the status is looked at, so only the save itself is measured.
        ours.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (r.status != ClipSaveStatus::kSaved) {
            std::fprintf(stderr, "clip not saved: %s\n", r.error.c_str());
            return 1;
        }
        start = Clock::now();
        // -y lets later runs overwrite the output of earlier ones instead of asking, and -safe 0
        // makes the concat reader accept absolute paths.
        const ProcessResult peer =
            RunProcess({"ffmpeg", "-v", "error", "-y", "-f", "concat", "-safe", "0", "-i", (dir / "list.txt").string(),
                        "-c", "copy", (dir / "peer.mp4").string()},
                       {.output = Stream::Discard, .errors = Stream::Capture});
        theirs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!peer.Succeeded()) {
            std::fprintf(stderr, "ffmpeg failed: %s\n", peer.errors.c_str());
            return 1;
        }
    }
    const double clipSeconds = to - from;
    const double oursMedian = Median(ours), theirsMedian = Median(theirs);
    // Times real time is clip length over time taken: a 60 second clip saved in 0.5 s prints as
    // 120 x.
    std::printf("clip of %.0f s of 1080p30 across a join, median of %zu runs\n", clipSeconds, ours.size());
    std::printf("  stream copy (clip + side data + GPX): %.3f s = %.0f x real time\n", oursMedian,
                clipSeconds / oursMedian);
    std::printf("  ffmpeg -f concat -c copy (peer):      %.3f s = %.0f x real time\n", theirsMedian,
                clipSeconds / theirsMedian);
    std::printf("  time ratio ours / ffmpeg: %.2f\n", oursMedian / theirsMedian);

    // Burned in: a new H.264 encoding of 20 s, beside ffmpeg drawing a line
    // of text with its drawtext filter and encoding with the same settings.
    const double burnSeconds = std::min(20.0, seconds);
    std::vector<double> burn, peerBurn;
    for (int run = 0; run < 3; ++run) {
        auto start = Clock::now();
        const ClipSaveResult r = SaveClip({.sources = sources, .fromSeconds = from, .toSeconds = from + burnSeconds,
                                           .out = dir / "burned.mp4", .burnIn = true, .firstSourceClock = 0});
        burn.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (r.status != ClipSaveStatus::kSaved) {
            std::fprintf(stderr, "burned-in clip not saved: %s\n", r.error.c_str());
            return 1;
        }
        start = Clock::now();
        // At the default length the stretch runs from 30 to 50, inside the first recording, so
        // ffmpeg needs only that file and no list.
        const ProcessResult peer = RunProcess(
            {"ffmpeg", "-v", "error", "-y", "-ss", std::to_string(from), "-i", sources[0].path.string(), "-t",
             std::to_string(burnSeconds), "-vf", "drawtext=text='2026-08-12 08\\:30\\:05   46 km/h':fontsize=40:"
             "fontcolor=white:box=1:boxcolor=black@0.6:x=20:y=h-60",
             "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-c:a", "copy", (dir / "peer-burned.mp4").string()},
            {.output = Stream::Discard, .errors = Stream::Capture});
        peerBurn.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!peer.Succeeded()) std::fprintf(stderr, "ffmpeg drawtext failed: %s\n", peer.errors.c_str());
    }
    std::printf("burned in, %.0f s of 1080p30, median of %zu runs\n", burnSeconds, burn.size());
    std::printf("  ours:                         %.2f s = %.2f x real time\n", Median(burn), burnSeconds / Median(burn));
    std::printf("  ffmpeg drawtext + libx264:    %.2f s = %.2f x real time\n", Median(peerBurn),
                burnSeconds / Median(peerBurn));
    // Both ratios divide our time by ffmpeg's, so a value below 1 means SaveClip was faster.
    std::printf("  time ratio ours / ffmpeg: %.2f\n", Median(burn) / Median(peerBurn));
    return 0;
}
