// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestMedia.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/support/Process.h"

namespace lkv::test {

// Makes test recordings with ffmpeg on first use, decodes single pictures with the same tool for
// comparison, and scores or inspects the resulting bytes. The named clips go through Media, which
// runs ffmpeg only when the file is not yet in the directory MediaDir gives. The file name alone
// decides whether a recording is reused, so changed clip options need a new name or an emptied
// directory. A failed ffmpeg run comes back as an empty path or an empty vector, which callers
// have to test for.
std::filesystem::path MediaDir() {
    const char* dir = std::getenv("LKV_TEST_MEDIA_DIR");
    // An unset variable and an empty one both lead to the shared temporary directory.
    std::filesystem::path path =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "lkv-test-media";
    std::filesystem::create_directories(path);
    return path;
}

std::filesystem::path Media(const std::string& name, const ClipOptions& clip) {
    const std::filesystem::path target = MediaDir() / name;
    if (std::filesystem::exists(target)) return target;
    // Parallel test processes may make the same file: each writes its own and renames.
    const std::filesystem::path temp = MediaDir() / ("tmp-" + std::to_string(getpid()) + "-" + name);
    const ProcessResult made = RunProcess(FfmpegClipCommand(temp, clip), {.errors = Stream::Capture});
    if (!made.Succeeded()) {
        std::fprintf(stderr, "ffmpeg could not make %s: %s\n", name.c_str(), made.errors.c_str());
        std::filesystem::remove(temp);
        return {};
    }
    // Both names lie in one directory, so the rename replaces the target in one step: other
    // processes see no file or a whole one.
    std::filesystem::rename(temp, target);
    return target;
}

namespace {

// H.264 with B-frames and 1 s key frames, a steady stereo tone.
ClipOptions Clip(int width, int height, double seconds, bool video, bool audio) {
    return {.width = width,
            .height = height,
            .fps = 30,
            .seconds = seconds,
            .video = video,
            .audio = audio,
            .audioChannels = 2,
            .beeps = false,
            .preset = "veryfast",
            .keyInterval = 30,
            .bFrames = 2};
}

}  // namespace

std::filesystem::path ShortClip() { return Media("short.mp4", Clip(320, 240, 3, true, true)); }

std::filesystem::path SilentClip() { return Media("silent.mp4", Clip(320, 240, 2, true, false)); }

std::filesystem::path SoundOnlyClip() { return Media("sound-only.mp4", Clip(0, 0, 2, false, true)); }

std::filesystem::path LongClip() { return Media("long.mp4", Clip(160, 120, 60, true, true)); }

std::vector<std::uint8_t> ReferenceFrame(const std::filesystem::path& file, double seconds, int width, int height) {
    std::ostringstream at;
    // The classic locale keeps the decimal point a dot: 1.5 becomes "1.500000", where a global
    // locale with a comma would give ffmpeg an argument it cannot read.
    at.imbue(std::locale::classic());
    at.precision(6);
    at << std::fixed << seconds;
    const std::string scale =
        "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bicubic,format=bgra";
    const ProcessResult decoded =
        RunProcess({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-ss", at.str(), "-i", file.string(),
                    "-frames:v", "1", "-vf", scale, "-f", "rawvideo", "pipe:1"},
                   {.output = Stream::Capture});
    // One 640 x 480 picture must be exactly 1,228,800 bytes. The size is checked as well because
    // ffmpeg can succeed without writing a picture, for instance when seconds lies past the end.
    if (!decoded.Succeeded() || decoded.output.size() != std::size_t(width) * std::size_t(height) * 4) return {};
    return {decoded.output.begin(), decoded.output.end()};
}

double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;  // alpha
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
        ++count;
    }
    const double mse = sum / double(count);
    // Equal pictures would divide by zero, so they score a fixed 99; a mean squared error of 1
    // gives about 48.1 dB.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::size_t FindBox(const std::vector<std::uint8_t>& bytes, const char* type) {
    // In MP4 the type follows a 4-byte size, so the search starts at 4 and the box begins 4 bytes
    // before the match.
    for (std::size_t i = 4; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, type, 4) == 0) return i - 4;
    return std::string::npos;
}

}  // namespace lkv::test
