// SPDX-License-Identifier: GPL-3.0-or-later
// The end-of-recording advance: two recordings that follow on, played by
// the playback controller on the real engine and catalogue (its 500 ms tick
// on a Qt timer, a headless renderer, SDL's dummy audio), against mpv playing the same two
// files as a playlist. The gap is the longest time between two new pictures,
// which is the one from the last picture of the first recording to the first
// of the second; the median over the runs, and whether anything else (a black
// screen) was shown in between.
//
//   lkv_bench_gapless [--runs N] [--files A B]   the comparison (by default two
//                                                recordings of a fresh demo card)
//   lkv_bench_gapless --engine A B    one engine run (child): prints "gap-ms others"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/view/playback/PlaybackCatalogue.h"
#include "app/view/playback/PlaybackEngine.h"
#include "media/DataDirStruct.h"
#include "player/Player.h"
#include "render/HeadlessRenderer.h"
#include "tests/app/PlaybackFakes.h"
#include "tests/support/Process.h"

namespace lkv::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values: {10, 20, 30, 40} gives 30. No samples give 0, which Compare relies on before it
// divides.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The program's timers: the tick at its own period.
class QtTimers final : public PlaybackTimers {
  public:
    // The handler hangs on the timer itself, so it goes when tick_ does. Connecting starts
    // nothing; ticks come only after StartTick and while the event loop runs.
    explicit QtTimers(std::function<void()> onTick) { QObject::connect(&tick_, &QTimer::timeout, std::move(onTick)); }
    void StartTick(int periodMs) override { tick_.start(periodMs); }
    void StopTick() override { tick_.stop(); }
    bool TickRunning() const override { return tick_.isActive(); }
    // Keep-alive requests are accepted and do nothing here; only the tick drives the controller.
    void StartKeepAlive(int) override {}
    void StopKeepAlive() override {}

  private:
    QTimer tick_;
};

// The catalogue as the program keeps it: the side data are read at each open.
struct Rows final : RecordingRowSink, StringSource, UserMessages {
    // Names in the order the catalogue appended them; RunEngine copies them into the playlist, so
    // a name's position is its row number.
    std::vector<std::string> names;
    void AppendRow(const RecordingRow& row) override { names.push_back(row.name); }
    void RemoveAllRows() override { names.clear(); }
    std::string LoadText(ids::StringId, LanguageId) const override { return {}; }
    // Messages go to stderr because Compare parses the child's stdout as two numbers.
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "box: %s\n", text.c_str()); }
};

// The real engine with the times of the advance's steps, for the profile.
class TimedEngine final : public EngineControl {
  public:
    // Keeps a reference only, so the wrapped engine must outlive this object.
    explicit TimedEngine(PlayerEngineControl& engine) : e_(engine) {}
    // The zero time point means "not seen yet" for endSeen and closeStart, which keep their first
    // event. The open times are overwritten at each Open.
    Clock::time_point endSeen{}, closeStart{}, closeEnd{}, openStart{}, openEnd{};

    PlayerId Open(const std::filesystem::path& folder, const std::string& fileName) override {
        // After the advance these hold the second recording's open, as it replaces the times of
        // the first one's.
        openStart = Clock::now();
        const PlayerId id = e_.Open(folder, fileName);
        openEnd = Clock::now();
        return id;
    }
    void Close(PlayerId p) override {
        // Only the first close is kept, so that a later one, such as when playback is stopped,
        // can't replace the time of the advance.
        const bool first = closeStart == Clock::time_point{};
        const auto start = Clock::now();
        e_.Close(p);
        if (first) {
            closeStart = start;
            closeEnd = Clock::now();
        }
    }
    bool HasEnded(PlayerId p) override {
        const bool ended = e_.HasEnded(p);
        // The controller may ask many times; the first true answer marks when the end was noticed,
        // which can be later than when it happened.
        if (ended && endSeen == Clock::time_point{}) endSeen = Clock::now();
        return ended;
    }
    void SetVisible(PlayerId p, bool v) override { e_.SetVisible(p, v); }
    void Resume(PlayerId p) override { e_.Resume(p); }
    void HoldPaused(PlayerId p) override { e_.HoldPaused(p); }
    void PauseOrStep(PlayerId p) override { e_.PauseOrStep(p); }
    void SetSpeed(PlayerId p, double rate) override { e_.SetSpeed(p, rate); }
    void SeekToFraction(PlayerId p, double f) override { e_.SeekToFraction(p, f); }
    std::int64_t PositionSeconds(PlayerId p) override { return e_.PositionSeconds(p); }
    double PositionFraction(PlayerId p) override { return e_.PositionFraction(p); }
    double DurationSeconds(PlayerId p) override { return e_.DurationSeconds(p); }
    void BlankVideo() override { e_.BlankVideo(); }
    void SetVolume(int v) override { e_.SetVolume(v); }
    void SetBrightnessOffset(int o) override { e_.SetBrightnessOffset(o); }
    void BeginRecoverRenderers() override { e_.BeginRecoverRenderers(); }
    RecoveryProgress PollRecoverRenderers() override { return e_.PollRecoverRenderers(); }

  private:
    PlayerEngineControl& e_;
};

// Plays both recordings through the controller under a Qt event loop, then works out the gap from
// the renderer's records. Returns 0 with the result on stdout, 3 if the engine or its headless
// renderer isn't there, 4 if a file can't be added or played, and 5 if the second recording wasn't
// reached or no gap could be measured.
int RunEngine(const std::filesystem::path& first, const std::filesystem::path& second) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // QCoreApplication keeps referring to argc and argv, so both are locals that live as long as
    // app.
    int argc = 1;
    char name[] = "lkv_bench_gapless";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (!InitEngine(nullptr, nullptr, [](int) { return std::make_unique<HeadlessRenderer>(); })) return 3;
    auto* screen = dynamic_cast<HeadlessRenderer*>(EngineRenderer(0).get());
    // Opens the first recording once just for its length, which sets the time limit below, and
    // closes it before the controller starts.
    const double firstSeconds = [&] {
        VideoState* probe = OpenPlayer(first.parent_path(), first.filename().string());
        const double seconds = GetPlayerStats(probe).durationSeconds;
        ClosePlayer(probe);
        return seconds;
    }();
    if (!screen) return 3;

    PlayerEngineControl realEngine;
    TimedEngine engine(realEngine);
    test::FakeDisplays displays;
    test::FakePlaylist playlist;
    Rows rows;
    DataDirStruct catalogue(rows, rows);
    for (const std::filesystem::path& file : {first, second})
        if (!catalogue.AddFile(file, rows)) return 4;
    // PlayRow(0) and the test for currentIndex == 1 both count in this row order.
    for (const std::string& row : rows.names) playlist.rows.push_back(row);
    CatalogueRecordings files(catalogue);
    test::FakeScreenSaver screenSaver;
    NowPlaying now;
    std::unique_ptr<PlaybackController> controller;
    // The controller needs the timers and the timers need the controller, so the lambda captures
    // the still empty pointer by reference. It is filled before the event loop runs, and no tick
    // can come earlier.
    QtTimers timers([&] { controller->OnTick(); });
    controller = std::make_unique<PlaybackController>(
        PlaybackPorts{engine, displays, playlist, files, timers, screenSaver}, now);
    if (!controller->PlayRow(0)) return 4;

    // Until the second recording has shown a second of pictures.
    std::size_t secondStart = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Zero also serves as "not started": the count is taken once, at the first poll that finds
        // the second row current.
        if (now.currentIndex == 1 && secondStart == 0) secondStart = screen->NewPictureCount();
        // At 30 pictures a second this is one second more: a start at 300 quits at 330.
        if (secondStart > 0 && screen->NewPictureCount() >= secondStart + 30) app.quit();
    });
    poll.start(5);
    // The way out if the advance never comes: a first recording of 10 s gives 30000 ms. The run
    // then fails only if the second recording was never reached.
    QTimer::singleShot(int(firstSeconds * 1000) + 20000, &app, &QCoreApplication::quit);
    app.exec();
    // Copied before Stop and ShutdownEngine, so nothing shown while closing down counts and the
    // renderer isn't needed afterwards.
    const std::vector<PresentRecord> records = screen->Records();
    controller->Stop();
    // The controller goes while the engine and the ports it was given still exist.
    controller.reset();
    ShutdownEngine();
    if (secondStart == 0) return 5;

    // The longest wait between new pictures, and what was shown meanwhile.
    std::size_t before = records.size(), after = records.size();
    // Below any real interval, so the first pair of new pictures is taken whatever its length.
    double longest = -1;
    std::size_t last = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A picture shown again doesn't end a wait; it is looked at later, in the count of other
        // pictures.
        if (!records[i].newPicture) continue;
        if (last < records.size()) {
            const double ms = std::chrono::duration<double, std::milli>(records[i].time - records[last].time).count();
            // New pictures at 0, 33, 66 and 180 ms give waits of 33, 33 and 114, so before is the
            // one at 66 and after the one at 180. On a tie the earlier wait stays.
            if (ms > longest) {
                longest = ms;
                before = last;
                after = i;
            }
        }
        last = i;
    }
    // Fewer than two new pictures leave after at its "none" value.
    if (after >= records.size()) return 5;
    int others = 0;
    // Repaints of the last picture have its checksum and don't count; a black screen in between
    // differs and does.
    for (std::size_t i = before + 1; i < after; ++i)
        if (records[i].checksum != records[before].checksum) ++others;
    // Compare reads this line back with "%lf %d", so the two formats must change together.
    std::printf("%.1f %d\n", longest, others);
    // Where the gap goes, from the last picture on.
    const auto since = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - records[before].time).count();
    };
    // Compare passes on only the stderr lines that begin with "profile", so this word must stay
    // first.
    std::fprintf(stderr, "profile ms after the last picture: end seen %.1f, close %.1f-%.1f, open %.1f-%.1f, first picture %.1f\n",
                 since(engine.endSeen), since(engine.closeStart), since(engine.closeEnd), since(engine.openStart),
                 since(engine.openEnd), since(records[after].time));
    return 0;
}

// mpv's statistics name every flip of a picture with its time in µs.
double MpvGap(const std::filesystem::path& stats) {
    // A file that isn't there yields no lines, and so the -1 that Compare takes as no result.
    std::ifstream in(stats);
    std::string line;
    long long previous = -1;
    double longest = -1;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long long at = 0;
        std::string what, event;
        if (!(fields >> at >> what >> event) || what != "start" || event != "video-flip") continue;
        // Flips at 1000000, 1033000 and 1150000 µs give 33 and then 117 ms, and 117 is returned. A
        // single flip leaves -1.
        if (previous >= 0) longest = std::max(longest, double(at - previous) / 1000.0);
        previous = at;
    }
    return longest;
}

int Compare(const char* self, int runs, std::filesystem::path first, std::filesystem::path second) {
    std::filesystem::path card;
    if (first.empty()) {
        // The demo card's root recording that a Normal one follows on from,
        // written by the tool beside this program.
        card = std::filesystem::temp_directory_path() / ("lkv-gapless-card-" + std::to_string(getpid()));
        // Looked up from the running program's real path, so the current directory doesn't matter.
        const auto tool = std::filesystem::canonical("/proc/self/exe").parent_path() / "lkv-demo-card";
        if (!test::RunProcess({tool.string(), card.string()}, {.output = test::Stream::Discard}).Succeeded()) return 2;
        first = card / "R260812_083010fn.mp4";
        second = card / "Normal" / "R260812_083020fn.mp4";
    }
    if (first.empty() || second.empty()) return 2;
    // The process id keeps benches running at the same time out of each other's files.
    const auto out = std::filesystem::temp_directory_path() / ("lkv-gapless-" + std::to_string(getpid()) + ".txt");
    const auto profile = std::filesystem::path(out).replace_extension(".profile");
    std::vector<double> engineGaps, mpvGaps;
    int blackRuns = 0;
    for (int run = 0; run < runs; ++run) {
        // Without this, a child that wrote nothing could be credited with numbers left from
        // before.
        std::filesystem::remove(out);
        test::ProcessOptions options{.output = test::Stream::Discard, .errors = test::Stream::Discard};
        options.outputFile = out;
        options.errorsFile = profile;
        const test::ProcessResult r = test::RunProcess({self, "--engine", first.string(), second.string()}, options);
        double gap = -1;
        int others = 0;
        if (FILE* in = std::fopen(out.c_str(), "r")) {
            // A line with only the gap on it would already have set gap, so it is put back to -1.
            if (std::fscanf(in, "%lf %d", &gap, &others) != 2) gap = -1;
            std::fclose(in);
        }
        {
            std::ifstream lines(profile);
            for (std::string line; std::getline(lines, line);)
                if (line.starts_with("profile")) std::fprintf(stderr, "  %s\n", line.c_str());
        }
        // A failed run adds no sample, so the median covers the successful runs only; mpv still
        // gets its turn.
        if (r.exitCode != 0 || gap < 0) {
            std::fprintf(stderr, "engine run %d failed (%d)\n", run + 1, r.exitCode);
        } else {
            engineGaps.push_back(gap);
            // Counts runs, not pictures: three other pictures in one run add one.
            if (others > 0) ++blackRuns;
        }

        // The same path now takes mpv's statistics, so the engine's output must go first.
        std::filesystem::remove(out);
        test::ProcessOptions quiet{.output = test::Stream::Discard, .errors = test::Stream::Discard};
        test::RunProcess({"mpv", "--no-config", "--vo=null", "--ao=null", "--really-quiet", "--gapless-audio=yes",
                          "--prefetch-playlist=yes", "--dump-stats=" + out.string(), first.string(), second.string()},
                         quiet);
        const double mpv = MpvGap(out);
        if (mpv >= 0) mpvGaps.push_back(mpv);
        std::fprintf(stderr, "  run %d: engine %.1f ms (%d other pictures between), mpv %.1f ms\n", run + 1, gap,
                     others, mpv);
    }
    std::filesystem::remove(out);
    std::filesystem::remove(profile);
    // Set only when the demo card was made here; recordings given with --files are left alone.
    if (!card.empty()) std::filesystem::remove_all(card);
    const double engine = Median(engineGaps), mpv = Median(mpvGaps);
    std::printf("last picture -> first picture, median of %d runs: %s then %s\n", runs, first.filename().c_str(),
                second.filename().c_str());
    std::printf("  engine + controller: %.1f ms (runs showing another picture between: %d)\n", engine, blackRuns);
    std::printf("  mpv --gapless-audio=yes --prefetch-playlist=yes: %.1f ms\n", mpv);
    if (mpv > 0) std::printf("  ratio engine / mpv: %.2f\n", engine / mpv);
    // Only the engine decides the exit code: without any mpv result its median shows as 0 and the
    // ratio is left out.
    return engineGaps.empty() ? 1 : 0;
}

}  // namespace
}  // namespace lkv::bench

int main(int argc, char** argv) {
    // The child form comes first, as the option loop below would reject --engine with the usage
    // text.
    if (argc == 4 && std::strcmp(argv[1], "--engine") == 0) return lkv::bench::RunEngine(argv[2], argv[3]);
    int runs = 7;
    std::filesystem::path first, second;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // Text that isn't a number reads as 0 and is raised to 1, so at least one run is made.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--files") == 0 && i + 2 < argc) {
            first = argv[++i];
            second = argv[++i];
        } else {
            std::fprintf(stderr, "usage: lkv_bench_gapless [--runs N] [--files A B]\n");
            return 2;
        }
    }
    return lkv::bench::Compare(argv[0], runs, first, second);
}
