/*
 * Makes the test recordings with ffmpeg and keeps them in a media directory, where later runs find
 * them by name. The clip functions build an argument list and pass it to Media, which runs the
 * program and yields an empty path on failure. ReferenceFrame uses the same program to decode one
 * picture for comparison by Psnr. The remaining helpers read and write whole files and find boxes
 * in an MP4 so that tests can damage them.
 */
#include "tests/player/TestMedia.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace lkv::test {

// Waits for the program and gives its exit status, or -1 if it could not be started or waited for
// or was ended by a signal. Argv needs at least the program's name; without a stdoutFile the
// output goes where the test's own goes.
int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& stdoutFile) {
    std::vector<char*> args;
    // The pointers lead into argv's strings, which outlive the call; the cast only satisfies the
    // spawn interface.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Keeps the program from reading the test's own standard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path MediaDir() {
    const char* dir = std::getenv("LKV_TEST_MEDIA_DIR");
    // A variable that is set but empty counts as not set.
    std::filesystem::path path = dir && *dir ? std::filesystem::path(dir)
                                             : std::filesystem::temp_directory_path() / "lkv-test-media";
    std::filesystem::create_directories(path);
    return path;
}

// The name alone decides whether a file is reused, so changed arguments need a new name or an
// emptied directory.
std::filesystem::path Media(const std::string& name, const std::vector<std::string>& ffmpegArgs) {
    const std::filesystem::path target = MediaDir() / name;
    if (std::filesystem::exists(target)) return target;
    // Parallel test processes may make the same file: each writes its own and renames.
    const std::filesystem::path temp =
        MediaDir() / ("tmp-" + std::to_string(getpid()) + "-" + name);
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    argv.insert(argv.end(), ffmpegArgs.begin(), ffmpegArgs.end());
    argv.push_back(temp.string());
    if (RunProgram(argv) != 0) {
        std::filesystem::remove(temp);
        return {};
    }
    std::filesystem::rename(temp, target);
    return target;
}

namespace {

// Both inputs come before the encoding options, since ffmpeg applies options to the next file
// named. Size is unused without video; 30 pictures between key frames make one second at this
// rate.
std::vector<std::string> Clip(const std::string& size, int seconds, bool video, bool audio) {
    const std::string d = std::to_string(seconds);
    std::vector<std::string> args;
    if (video) args.insert(args.end(), {"-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=30:duration=" + d});
    if (audio) args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + d});
    if (video)
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-bf", "2", "-g", "30", "-pix_fmt",
                                 "yuv420p"});
    if (audio) args.insert(args.end(), {"-c:a", "aac", "-b:a", "96k", "-ac", "2"});
    return args;
}

}  // namespace

std::filesystem::path ShortClip() {
    return Media("short.mp4", Clip("320x240", 3, true, true));
}

std::filesystem::path SilentClip() {
    return Media("silent.mp4", Clip("320x240", 2, true, false));
}

std::filesystem::path SoundOnlyClip() {
    return Media("sound-only.mp4", Clip("", 2, false, true));
}

std::filesystem::path LongClip() {
    return Media("long.mp4", Clip("160x120", 60, true, true));
}

std::vector<std::uint8_t> ReferenceFrame(const std::filesystem::path& file, double seconds, int width, int height) {
    std::ostringstream at;
    // Keeps the decimal point whatever the global locale; ffmpeg would not read a comma.
    at.imbue(std::locale::classic());
    at.precision(6);
    at << std::fixed << seconds;
    const std::filesystem::path out =
        MediaDir() / ("ref-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()) + ".raw");
    const std::string scale =
        "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bicubic,format=bgra";
    const int rc = RunProgram({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-ss", at.str(),
                               "-i", file.string(), "-frames:v", "1", "-vf", scale, "-f", "rawvideo", out.string()});
    std::vector<std::uint8_t> bytes = rc == 0 ? ReadFile(out) : std::vector<std::uint8_t>{};
    std::filesystem::remove(out);
    // A pixel takes four bytes, so 320 by 240 must give 307200. Another size, as when no picture
    // was decoded, becomes an empty result.
    if (bytes.size() != std::size_t(width) * height * 4) bytes.clear();
    return bytes;
}

// Gives 0 for empty or unequal sizes, so a check against a minimum fails. A difference of 5 in
// each colour value is a mean square of 25 and about 34 dB; identical pictures get 99 instead of a
// division by zero.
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
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Compares raw bytes at each position instead of walking the boxes, so nested ones such as stsz
// are found too; the first match counts. The result is the start of the box, four bytes before its
// type, where the size stands.
std::size_t FindBox(const std::vector<std::uint8_t>& bytes, const char* type) {
    for (std::size_t i = 4; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, type, 4) == 0) return i - 4;
    return std::string::npos;
}

}  // namespace lkv::test
