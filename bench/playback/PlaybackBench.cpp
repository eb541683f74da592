// Playback cost: a 60 s 1920 x 1080 30 fps H.264/AAC recording (1 s key
// frames) played at normal speed into a real 960 x 720 window on a private X
// server with SDL's dummy audio, against ffplay, mpv and the floor of the work
// (ffmpeg decoding and converting to 640 x 480 BGRA). Prints CPU seconds per
// media second, peak RSS and, for the engine, pictures presented and dropped.
//
//   lkv_bench_playback [--runs N] [--file F]      the comparison
//   lkv_bench_playback --engine F                 one engine run (child)

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "player/Player.h"
#include "tests/support/Process.h"
#include "tests/support/TestMedia.h"
#include "tests/support/XvfbServer.h"

namespace lkv::bench {
namespace {

constexpr double kMediaSeconds = 60.0;

struct Usage {
    double cpuSeconds = 0;
    double peakRssMiB = 0;
    int exitCode = -1;
};

Usage RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& stdoutFile) {
    test::ProcessOptions options{.output = test::Stream::Discard, .errors = test::Stream::Discard};
    options.outputFile = stdoutFile;
    const test::ProcessResult result = test::RunProcess(argv, options);
    return {result.cpuSeconds, result.peakRssMiB, result.exitCode};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int RunEngine(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int argc = 1;
    char name[] = "lkv_bench_playback";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.resize(960, 720);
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
    QTimer::singleShot(int(kMediaSeconds * 1000 * 1.5), &app, &QApplication::quit);
    app.exec();
    const PlayerStats stats = GetPlayerStats(player);
    std::printf("%lld %lld\n", static_cast<long long>(stats.picturesShown),
                static_cast<long long>(stats.earlyDrops + stats.lateDrops));
    ClosePlayer(player);
    ShutdownEngine();
    return 0;
}

int Compare(int runs, std::filesystem::path file, const char* self) {
    if (file.empty()) {
        setenv("LKV_TEST_MEDIA_DIR", (std::filesystem::current_path() / "bench-media").c_str(), 0);
        std::fprintf(stderr, "making the 60 s 1080p recording (once)...\n");
        file = test::Media("bench-1080p-60s.mp4", {.width = 1920,
                                                   .height = 1080,
                                                   .seconds = kMediaSeconds,
                                                   .audioChannels = 2,
                                                   .audioBitrate = "128k",
                                                   .beeps = false,
                                                   .preset = "veryfast"});
    }
    if (file.empty() || !std::filesystem::exists(file)) {
        std::fprintf(stderr, "no recording to play\n");
        return 1;
    }
    test::XvfbServer server;
    if (!server.Start({.width = 1280, .height = 1024})) {
        std::fprintf(stderr, "Xvfb does not start: %s\n", server.Error().c_str());
        return 1;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string f = file.string();
    struct Peer {
        const char* name;
        std::vector<std::string> argv;
    };
    const std::vector<Peer> peers = {
        {"floor",
         {"ffmpeg", "-nostdin", "-loglevel", "error", "-i", f, "-vf", "scale=640:480:flags=bicubic,format=bgra", "-f",
          "null", "-"}},
        // The same work read at the recording's own pace, as a player must:
        // waking 30 times a second costs a batch job nothing.
        {"floor-re",
         {"ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-i", f, "-vf", "scale=640:480:flags=bicubic,format=bgra",
          "-f", "null", "-"}},
        {"engine", {self, "--engine", f}},
        {"ffplay", {"ffplay", "-loglevel", "error", "-autoexit", "-x", "960", "-y", "720", f}},
        {"mpv",
         {"mpv", "--no-config", "--vo=x11", "--hwdec=no", "--ao=null", "--geometry=960x720", "--really-quiet", f}},
    };
    struct Result {
        double cpu = 0, rss = 0;
        long long presented = -1, dropped = -1;
    };
    std::vector<Result> results;
    const auto out = std::filesystem::temp_directory_path() / ("lkv-bench-" + std::to_string(getpid()) + ".txt");
    struct Samples {
        std::vector<double> cpu, rss, presented, dropped;
    };
    std::vector<Samples> samples(peers.size());
    // Round by round, so a slower spell of a shared machine hits every peer alike.
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < peers.size(); ++i) {
            const Peer& peer = peers[i];
            Samples& mine = samples[i];
            const Usage usage = RunMeasured(peer.argv, out);
            if (usage.exitCode != 0) std::fprintf(stderr, "%s exited with %d\n", peer.name, usage.exitCode);
            mine.cpu.push_back(usage.cpuSeconds / kMediaSeconds);
            mine.rss.push_back(usage.peakRssMiB);
            long long p = -1, d = -1;
            if (FILE* in = std::fopen(out.c_str(), "r")) {
                if (std::fscanf(in, "%lld %lld", &p, &d) != 2) p = d = -1;
                std::fclose(in);
            }
            mine.presented.push_back(double(p));
            mine.dropped.push_back(double(d));
            std::fprintf(stderr, "  %s run %d: %.3f CPU s per media s, %.1f MiB\n", peer.name, run + 1, mine.cpu.back(),
                         mine.rss.back());
        }
    }
    for (const Samples& mine : samples)
        results.push_back(
            {Median(mine.cpu), Median(mine.rss), (long long)Median(mine.presented), (long long)Median(mine.dropped)});
    std::filesystem::remove(out);

    const Result& floor = results[0];
    const Result& pacedFloor = results[1];
    const Result& engine = results[2];
    const Result& ffplay = results[3];
    const Result& mpv = results[4];
    std::printf("%-8s %22s %14s %10s %8s\n", "player", "CPU s per media s", "peak RSS MiB", "presented", "dropped");
    for (std::size_t i = 0; i < peers.size(); ++i) {
        const Result& r = results[i];
        if (r.presented >= 0)
            std::printf("%-8s %22.3f %14.1f %10lld %8lld\n", peers[i].name, r.cpu, r.rss, r.presented, r.dropped);
        else
            std::printf("%-8s %22.3f %14.1f %10s %8s\n", peers[i].name, r.cpu, r.rss, "-", "-");
    }
    std::printf("engine / floor  = %.2f (goal <= 1.25)\n", engine.cpu / floor.cpu);
    std::printf("engine / floor-re = %.2f\n", engine.cpu / pacedFloor.cpu);
    std::printf("engine / mpv    = %.2f (goal <= 0.9)\n", engine.cpu / mpv.cpu);
    std::printf("engine / ffplay = %.2f (goal <= 0.6)\n", engine.cpu / ffplay.cpu);
    std::printf("engine RSS / mpv RSS = %.2f (goal <= 1)\n", engine.rss / mpv.rss);
    return 0;
}

}  // namespace
}  // namespace lkv::bench

int main(int argc, char** argv) {
    int runs = 3;
    std::filesystem::path file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--engine" && i + 1 < argc) return lkv::bench::RunEngine(argv[i + 1]);
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--file" && i + 1 < argc)
            file = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--file F] | --engine F\n", argv[0]);
            return 2;
        }
    }
    return lkv::bench::Compare(runs, file, argv[0]);
}
