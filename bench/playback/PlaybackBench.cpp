// SPDX-License-Identifier: GPL-3.0-or-later
// Playback cost: 1280 x 720, 1920 x 1080, 2560 x 1440 and 3840 x 2160 30 fps
// H.264/AAC recordings (1 s key frames) played at normal speed into a real
// 760 x 570 window (the program's video area) on a private X server with SDL's
// dummy audio, against ffplay, mpv and the floor of the work (ffmpeg decoding
// and converting in one step to the picture's size in that window, BGRA, as
// fast as it can and at the recording's pace). Prints CPU seconds per media
// second, wake-ups (voluntary context switches of all threads) per second,
// peak RSS and, for the engine, pictures presented and dropped; then the time
// of an accurate seek while paused against ffmpeg decoding the one picture,
// and the picture's quality against ffmpeg's one-step scale of the same frame
// to the same size, for the old way (640 x 480, then stretched) and this one.
// Run it pinned to two cores, as the figures are quoted: taskset -c 2,3 ...
//
//   lkv_bench_playback [--runs N] [--seconds S] [--file F]   the comparison
//   lkv_bench_playback --engine F LIMIT [W H]               one engine run (child)
//   lkv_bench_playback --seek F                             engine seek times (child)
//   lkv_bench_playback --quality F                          PSNR old and new (child)

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "player/Player.h"
#include "render/BilinearScale.h"
#include "render/HeadlessRenderer.h"
#include "tests/support/Process.h"
#include "tests/support/TestMedia.h"
#include "tests/support/XvfbServer.h"

namespace lkv::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Seek targets as shares of the duration, each a third of a frame past a
// picture's start and away from the key frames.
constexpr double kSeekShares[] = {0.17, 0.34, 0.51, 0.68, 0.85};
constexpr double kFrame = 1.0 / 30.0;
constexpr int kWindowWidth = 760, kWindowHeight = 570;
const std::string kFitted = "scale=" + std::to_string(kWindowWidth) + ":" + std::to_string(kWindowHeight) +
                            ":force_original_aspect_ratio=decrease:flags=bicubic,format=bgra";

// Works on a copy, so callers keep their order. With an even count it gives the upper of the two
// middle values, 3 for {1, 2, 3, 4}, and with none it gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Rounds down to a picture's start, then adds 15 pictures and a third of one. For share 0.17 of 61
// s that is picture 311, then 326, and a target of about 10.878 s, between the key frames at 10
// and 11 s.
double SeekTarget(double share, double duration) {
    return std::floor(share * duration * 30.0) / 30.0 + 0.5 + kFrame / 3;
}

int RunEngine(const std::string& file, double limitSeconds, int width, int height) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int argc = 1;
    char name[] = "lkv_bench_playback";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.resize(width, height);
    window.show();
    if (!InitEngine(&window, nullptr)) return 3;
    const std::filesystem::path path(file);
    VideoState* player = OpenPlayer(path.parent_path(), path.filename().string());
    if (!player) return 4;
    SetVisible(player, true);
    Resume(player);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (GetPositionSeconds(player) == -1) app.quit();
    });
    poll.start(100);
    QTimer::singleShot(int(limitSeconds * 1000), &app, &QApplication::quit);
    app.exec();
    const PlayerStats stats = GetPlayerStats(player);
    std::printf("%lld %lld\n", static_cast<long long>(stats.picturesShown),
                static_cast<long long>(stats.earlyDrops + stats.lateDrops));
    ClosePlayer(player);
    ShutdownEngine();
    return 0;
}

// Milliseconds from each seek while paused to its picture shown; the median.
int RunSeeks(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int argc = 1;
    char name[] = "lkv_bench_playback";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // No window is needed here: the factory gives the engine headless renderers. No event loop
    // runs either, so the wait below polls the player's figures.
    if (!InitEngine(nullptr, nullptr, [](int) { return std::make_unique<HeadlessRenderer>(); })) return 3;
    const std::filesystem::path path(file);
    VideoState* player = OpenPlayer(path.parent_path(), path.filename().string());
    if (!player) return 4;
    SetVisible(player, true);
    // Paused, so that a picture counted after a seek comes from the seek and not from playback
    // moving on.
    HoldPaused(player);
    const double duration = GetPlayerStats(player).durationSeconds;
    std::vector<double> times;
    for (double share : kSeekShares) {
        // Taken before the seek, so the loop can tell a new picture from those already shown.
        const std::int64_t before = GetPlayerStats(player).picturesShown;
        const auto start = Clock::now();
        SeekToFraction(player, SeekTarget(share, duration) / duration);
        for (;;) {
            const PlayerStats stats = GetPlayerStats(player);
            // Both conditions are needed: the count alone could rise before the seek is done, and
            // the flag alone doesn't show that a new picture came out.
            if (stats.seekSettled && stats.picturesShown > before) break;
            // Exit code 5 with nothing printed, so the parent has no engine seek time from this
            // round.
            if (Clock::now() - start > std::chrono::seconds(30)) return 5;
            // Sets the resolution of the result: a seek can be seen as finished about 0.2 ms late.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("%.1f\n", Median(times));
    ClosePlayer(player);
    ShutdownEngine();
    return 0;
}

// The video window's picture against ffmpeg's one-step bicubic scale of the
// same frame to the same size: the old way (converted to 640 x 480, then
// stretched bilinearly to the window) and the engine's one step. Prints both
// PSNRs in dB.
int RunQuality(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int argc = 1;
    char name[] = "lkv_bench_playback";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (!InitEngine(nullptr, nullptr, [](int) { return std::make_unique<HeadlessRenderer>(); })) return 3;
    auto* screen = dynamic_cast<HeadlessRenderer*>(EngineRenderer(0).get());
    if (!screen) return 3;
    screen->SetOutputSize({kWindowWidth, kWindowHeight});
    const std::filesystem::path path(file);
    VideoState* player = OpenPlayer(path.parent_path(), path.filename().string());
    if (!player) return 4;
    SetVisible(player, true);
    HoldPaused(player);
    const double duration = GetPlayerStats(player).durationSeconds;
    const double at = SeekTarget(0.5, duration);
    const std::int64_t before = GetPlayerStats(player).picturesShown;
    SeekToFraction(player, at / duration);
    const auto start = Clock::now();
    for (;;) {
        const PlayerStats stats = GetPlayerStats(player);
        if (stats.seekSettled && stats.picturesShown > before) break;
        if (Clock::now() - start > std::chrono::seconds(30)) return 5;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double shownAt = GetPlayerStats(player).displayedPts;
    const QImage scene = screen->LastScene().convertToFormat(QImage::Format_ARGB32);
    ClosePlayer(player);
    ShutdownEngine();
    const auto bytes = [](const QImage& image) {
        std::vector<std::uint8_t> out(std::size_t(image.width()) * image.height() * 4);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(&out[std::size_t(y) * image.width() * 4], image.constScanLine(y), std::size_t(image.width()) * 4);
        return out;
    };
    const double now = test::Psnr(bytes(scene), test::ReferenceFrame(path, shownAt, scene.width(), scene.height()));
    // The old way: one conversion to the 640 x 480 surface, stretched to the
    // whole window whatever the recording's shape, against the one-step scale
    // to that window.
    const std::vector<std::uint8_t> surface = test::ReferenceFrame(path, shownAt, 640, 480);
    if (surface.empty()) return 6;
    std::vector<std::uint8_t> stretched(std::size_t(kWindowWidth) * kWindowHeight * 4);
    BilinearScaler scaler;
    scaler.Scale({surface.data(), 640, 480, 640 * 4}, {stretched.data(), kWindowWidth, kWindowHeight, kWindowWidth * 4},
                 true);
    const double old = test::Psnr(stretched, test::ReferenceFrame(path, shownAt, kWindowWidth, kWindowHeight));
    std::printf("%.2f %.2f\n", old, now);
    return 0;
}

// Medians over the runs. A count of -1 means the player reports none, and the table then prints a
// dash.
struct Result {
    double cpu = 0, wakeups = 0, rss = 0;
    long long presented = -1, dropped = -1;
};

// One entry per run in each list, including runs that failed.
struct Samples {
    std::vector<double> cpu, wakeups, rss, presented, dropped;
};

// The field is 0 for shown and 1 for dropped. A missing file, or one that doesn't start with two
// numbers, gives -1 for both, so half a line is never taken as a count.
long long ReadCount(const std::filesystem::path& file, int field) {
    long long values[2] = {-1, -1};
    if (FILE* in = std::fopen(file.c_str(), "r")) {
        if (std::fscanf(in, "%lld %lld", &values[0], &values[1]) != 2) values[0] = values[1] = -1;
        std::fclose(in);
    }
    return values[field];
}

struct Peer {
    const char* name;
    std::vector<std::string> argv;
};

// mpv tells its dropped pictures (by the output and by the decoder) through a
// script of its own, as "-1 DROPS" on its standard output when the file ends.
std::filesystem::path MpvDropsScript() {
    const auto script = std::filesystem::temp_directory_path() / ("lkv-bench-drops-" + std::to_string(getpid()) + ".lua");
    if (FILE* out = std::fopen(script.c_str(), "w")) {
        std::fputs("local vo, dec = 0, 0\n"
                   "mp.add_periodic_timer(0.25, function()\n"
                   "  vo = mp.get_property_number('frame-drop-count', vo) or vo\n"
                   "  dec = mp.get_property_number('decoder-frame-drop-count', dec) or dec\n"
                   "end)\n"
                   "mp.register_event('end-file', function()\n"
                   "  io.stdout:write(string.format('-1 %d\\n', vo + dec)) io.stdout:flush()\n"
                   "end)\n",
                   out);
        std::fclose(out);
    }
    return script;
}

std::vector<Peer> Peers(const std::string& f, const char* self, double seconds, const std::string& dropsScript) {
    const std::string limit = std::to_string(int(seconds * 1.5) + 5);
    const std::string script = "--script=" + dropsScript;
    return {
        {"floor", {"ffmpeg", "-nostdin", "-loglevel", "error", "-i", f, "-vf", kFitted, "-f", "null", "-"}},
        // The same work read at the recording's own pace, as a player must:
        // waking 30 times a second costs a batch job nothing.
        {"floor-re",
         {"ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-i", f, "-vf", kFitted, "-f", "null", "-"}},
        {"engine", {self, "--engine", f, limit}},
        // Full screen: the whole 1920 x 1080 screen.
        {"engine-fs", {self, "--engine", f, limit, "1920", "1080"}},
        {"mpv-fs",
         {"mpv", "--no-config", "--vo=x11", "--hwdec=no", "--ao=null", "--fs", "--geometry=1920x1080+0+0",
          "--really-quiet", script, f}},
        {"ffplay", {"ffplay", "-loglevel", "error", "-autoexit", "-x", "760", "-y", "570", f}},
        {"mpv",
         {"mpv", "--no-config", "--vo=x11", "--hwdec=no", "--ao=null", "--geometry=760x570", "--really-quiet", script,
          f}},
    };
}

void CompareOne(const char* label, const std::filesystem::path& file, const char* self, int runs, double seconds) {
    const std::string f = file.string();
    const std::filesystem::path dropsScript = MpvDropsScript();
    const std::vector<Peer> peers = Peers(f, self, seconds, dropsScript.string());
    const auto out = std::filesystem::temp_directory_path() / ("lkv-bench-" + std::to_string(getpid()) + ".txt");
    std::vector<Samples> samples(peers.size());
    std::vector<double> engineSeek, ffmpegSeek;
    // Round by round, so a slower spell of a shared machine hits every peer alike.
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < peers.size(); ++i) {
            Samples& mine = samples[i];
            std::filesystem::remove(out);
            test::ProcessOptions options{.output = test::Stream::Discard, .errors = test::Stream::Discard};
            options.outputFile = out;
            const test::ProcessResult r = test::RunProcess(peers[i].argv, options);
            if (r.exitCode != 0) std::fprintf(stderr, "%s exited with %d\n", peers[i].name, r.exitCode);
            mine.cpu.push_back(r.cpuSeconds / seconds);
            mine.wakeups.push_back(double(r.voluntarySwitches) / seconds);
            mine.rss.push_back(r.peakRssMiB);
            mine.presented.push_back(double(ReadCount(out, 0)));
            mine.dropped.push_back(double(ReadCount(out, 1)));
            std::fprintf(stderr, "  %s %s run %d: %.3f CPU s per media s, %.0f wake-ups/s, %.1f MiB\n", label,
                         peers[i].name, run + 1, mine.cpu.back(), mine.wakeups.back(), mine.rss.back());
        }
        // Accurate seek: the engine, paused, against ffmpeg decoding the one picture.
        std::filesystem::remove(out);
        test::ProcessOptions options{.output = test::Stream::Discard, .errors = test::Stream::Discard};
        options.outputFile = out;
        if (test::RunProcess({self, "--seek", f}, options).Succeeded()) {
            if (FILE* in = std::fopen(out.c_str(), "r")) {
                double ms = 0;
                if (std::fscanf(in, "%lf", &ms) == 1) engineSeek.push_back(ms);
                std::fclose(in);
            }
        }
        std::vector<double> times;
        for (double share : kSeekShares) {
            char at[32];
            std::snprintf(at, sizeof at, "%.6f", SeekTarget(share, seconds));
            const auto start = Clock::now();
            test::RunProcess(
                {"ffmpeg", "-nostdin", "-loglevel", "error", "-ss", at, "-i", f, "-frames:v", "1", "-f", "null", "-"},
                {.output = test::Stream::Discard, .errors = test::Stream::Discard});
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        ffmpegSeek.push_back(Median(times));
    }
    std::filesystem::remove(out);
    std::filesystem::remove(dropsScript);

    std::vector<Result> results;
    for (const Samples& mine : samples)
        results.push_back({Median(mine.cpu), Median(mine.wakeups), Median(mine.rss), (long long)Median(mine.presented),
                           (long long)Median(mine.dropped)});
    const Result& floor = results[0];
    const Result& pacedFloor = results[1];
    const Result& engine = results[2];
    const Result& engineFull = results[3];
    const Result& mpvFull = results[4];
    const Result& ffplay = results[5];
    const Result& mpv = results[6];
    std::printf("\n== %s, %.0f s, median of %d\n", label, seconds, runs);
    std::printf("%-8s %18s %12s %13s %10s %8s\n", "player", "CPU s per media s", "wake-ups/s", "peak RSS MiB",
                "presented", "dropped");
    for (std::size_t i = 0; i < peers.size(); ++i) {
        const Result& r = results[i];
        std::printf("%-8s %18.3f %12.0f %13.1f", peers[i].name, r.cpu, r.wakeups, r.rss);
        if (r.presented >= 0)
            std::printf(" %10lld %8lld\n", r.presented, r.dropped);
        else if (r.dropped >= 0)
            std::printf(" %10s %8lld\n", "-", r.dropped);
        else
            std::printf(" %10s %8s\n", "-", "-");
    }
    std::printf("engine / mpv      CPU = %.2f (goal <= 1.0)\n", engine.cpu / mpv.cpu);
    std::printf("engine / floor-re CPU = %.2f (goal <= 1.1)\n", engine.cpu / pacedFloor.cpu);
    std::printf("engine / floor    CPU = %.2f\n", engine.cpu / floor.cpu);
    std::printf("engine / ffplay   CPU = %.2f\n", engine.cpu / ffplay.cpu);
    std::printf("engine wake-ups/s = %.0f (goal well under 300; mpv %.0f, floor-re %.0f)\n", engine.wakeups,
                mpv.wakeups, pacedFloor.wakeups);
    std::printf("engine RSS / mpv RSS = %.2f (goal <= 1.0)\n", engine.rss / mpv.rss);
    std::printf("engine pictures dropped = %lld (goal 0; mpv %lld)\n", engine.dropped, mpv.dropped);
    std::printf("full screen 1920x1080: engine / mpv --fs CPU = %.2f, RSS %.2f, dropped: engine %lld, mpv %lld\n",
                engineFull.cpu / mpvFull.cpu, engineFull.rss / mpvFull.rss, engineFull.dropped, mpvFull.dropped);
    std::filesystem::remove(out);
    test::ProcessOptions quality{.output = test::Stream::Discard, .errors = test::Stream::Discard};
    quality.outputFile = out;
    if (test::RunProcess({self, "--quality", f}, quality).Succeeded()) {
        if (FILE* in = std::fopen(out.c_str(), "r")) {
            double before = 0, now = 0;
            if (std::fscanf(in, "%lf %lf", &before, &now) == 2)
                std::printf("picture against ffmpeg's one-step scale: old two-step %.1f dB, now %.1f dB (goal >= 40)\n",
                            before, now);
            std::fclose(in);
        }
    }
    std::filesystem::remove(out);
    const double es = Median(engineSeek), fs = Median(ffmpegSeek);
    std::printf("accurate seek: engine %.1f ms, ffmpeg -ss T -i F -frames:v 1 %.1f ms, ratio %.2f (goal <= 1.2)\n", es,
                fs, fs > 0 ? es / fs : 0.0);
    std::fflush(stdout);
}

int Compare(int runs, double seconds, std::filesystem::path file, const char* self) {
    struct Size {
        const char* label;
        int width, height;
    };
    const Size sizes[] = {{"720p", 1280, 720}, {"1080p", 1920, 1080}, {"1440p", 2560, 1440}, {"2160p", 3840, 2160}};
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    if (!file.empty()) {
        files.emplace_back(file.filename().string(), file);
    } else {
        setenv("LKV_TEST_MEDIA_DIR", (std::filesystem::current_path() / "bench-media").c_str(), 0);
        for (const Size& size : sizes) {
            const std::string name = std::string("bench-") + size.label + "-" + std::to_string(int(seconds)) + "s.mp4";
            std::fprintf(stderr, "making %s (once)...\n", name.c_str());
            files.emplace_back(size.label, test::Media(name, {.width = size.width,
                                                              .height = size.height,
                                                              .seconds = seconds,
                                                              .audioChannels = 2,
                                                              .audioBitrate = "128k",
                                                              .beeps = false,
                                                              .preset = "veryfast"}));
        }
    }
    for (const auto& [label, path] : files) {
        if (path.empty() || !std::filesystem::exists(path)) {
            std::fprintf(stderr, "no recording to play\n");
            return 1;
        }
    }
    test::XvfbServer server;
    if (!server.Start({.width = 1920, .height = 1080})) {
        std::fprintf(stderr, "Xvfb does not start: %s\n", server.Error().c_str());
        return 1;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& [label, path] : files) CompareOne(label.c_str(), path, self, runs, seconds);
    return 0;
}

}  // namespace
}  // namespace lkv::bench

int main(int argc, char** argv) {
    int runs = 3;
    double seconds = 60;
    std::filesystem::path file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--engine" && i + 4 < argc)
            return lkv::bench::RunEngine(argv[i + 1], std::atof(argv[i + 2]), std::atoi(argv[i + 3]),
                                         std::atoi(argv[i + 4]));
        if (arg == "--engine" && i + 2 < argc)
            return lkv::bench::RunEngine(argv[i + 1], std::atof(argv[i + 2]), lkv::bench::kWindowWidth,
                                         lkv::bench::kWindowHeight);
        if (arg == "--seek" && i + 1 < argc) return lkv::bench::RunSeeks(argv[i + 1]);
        if (arg == "--quality" && i + 1 < argc) return lkv::bench::RunQuality(argv[i + 1]);
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::max(5.0, std::atof(argv[++i]));
        else if (arg == "--file" && i + 1 < argc)
            file = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--seconds S] [--file F] | --engine F LIMIT | --seek F | --quality F\n",
                         argv[0]);
            return 2;
        }
    }
    return lkv::bench::Compare(runs, seconds, file, argv[0]);
}
