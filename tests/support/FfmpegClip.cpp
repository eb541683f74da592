// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FfmpegClip.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tests/support/Process.h"

namespace lkv::test {

namespace {

// Turns clip options into an ffmpeg argument list and runs it. The list follows ffmpeg's rule that
// options apply to the next file named: the test sources come first, then filter and codec
// settings, and the output path last. MakeFfmpegClip runs that list and turns a failure into an
// exception.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

std::vector<std::string> FfmpegClipCommand(const std::filesystem::path& out, const ClipOptions& o) {
    const std::string duration = Decimal(o.seconds);
    // "-nostdin" keeps ffmpeg from reading the terminal, and "-y" replaces an existing file
    // without asking.
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    if (o.video)
        args.insert(args.end(), {"-f", "lavfi", "-i",
                                 "testsrc2=size=" + std::to_string(o.width) + "x" + std::to_string(o.height) +
                                     ":rate=" + std::to_string(o.fps) + ":duration=" + duration});
    if (o.audio)
        args.insert(args.end(), {"-f", "lavfi", "-i",
                                 std::string("sine=frequency=440:") + (o.beeps ? "beep_factor=4:" : "") +
                                     "sample_rate=48000:duration=" + duration});
    if (o.video && o.clock) {
        // The text grows with the picture but never drops below 16: a height of 720 gives 51, and
        // 180 would give 12 and is raised to 16.
        const int size = std::max(16, o.height / 14);
        // The clock value is added to each picture's own time, so the text advances as the clip
        // plays. The colons inside the braces are escaped because a plain colon would end the text
        // option.
        args.insert(args.end(), {"-vf",
                                 "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:"
                                 "text='%{pts\\:gmtime\\:" +
                                     std::to_string(*o.clock) + "}':fontsize=" + std::to_string(size) +
                                     ":fontcolor=white:box=1:boxcolor=black@0.6:x=12:y=h-th-12"});
    }
    if (o.video) {
        // Without an interval, the frame rate is used, which puts key frames one second apart.
        args.insert(args.end(), {"-c:v", "libx264", "-preset", o.preset, "-pix_fmt", "yuv420p", "-g",
                                 std::to_string(o.keyInterval > 0 ? o.keyInterval : o.fps)});
        if (o.bFrames) args.insert(args.end(), {"-bf", std::to_string(*o.bFrames)});
    }
    if (o.audio)
        args.insert(args.end(), {"-c:a", "aac", "-b:a", o.audioBitrate, "-ac", std::to_string(o.audioChannels)});
    args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
    args.push_back(out.string());
    return args;
}

void MakeFfmpegClip(const std::filesystem::path& out, const ClipOptions& options) {
    // With neither source, the command would have no input at all.
    if (!options.video && !options.audio) throw std::invalid_argument("a clip needs pictures or sound");
    const ProcessResult result = RunProcess(FfmpegClipCommand(out, options), {.errors = Stream::Capture});
    // Checked first, because a process that never started has no error text of its own to report.
    if (!result.started) throw std::runtime_error("cannot start ffmpeg");
    if (!result.Succeeded()) throw std::runtime_error("ffmpeg failed for " + out.string() + ": " + result.errors);
}

}  // namespace lkv::test
