// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program against mpv on a private X server: lkv-20-player playing
// a 1920 x 1080 30 fps recording in its video area with every panel shown,
// against mpv playing it in a window of that size (x11 output, no sound
// device, as the playback benchmark runs it); CPU per media second over the
// same stretch of both, and peak RSS with the web view's processes apart and
// together; then both in full screen on a 1920 x 1080 desktop (the program by
// a double click on its picture, mpv with --fs), where the picture is the
// recording's own size, with the pictures the engine dropped. Then a card of
// 5,000 recordings opened in the program: the time
// from opening it to its first row, to every row listed and to the first
// recording's first picture and to every row's event mark, taken from the
// program's debug channel.
//
// --card-only measures the card alone.
//
//   lkv_bench_program [--runs N] [--files N] [--card-only]

#include <QImage>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/PlayerRun.h"
#include "tests/support/CameraFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestMedia.h"
#include "tests/support/Wait.h"

namespace lkv::bench {
namespace {

using Clock = std::chrono::steady_clock;
using test::Bytes;

constexpr double kSettleSeconds = 2;    // after the first picture, before measuring
// With the settling time this takes 17 s, so about 3 s are left before the recording ends and the
// players go idle.
constexpr double kMeasureSeconds = 15;  // of the 20 s recording
// Just mpv is given this size. The program lays out its own video area, which has to match for the
// comparison to be fair.
constexpr int kVideoWidth = 760, kVideoHeight = 570;

// Takes a copy to sort. An even count gives the upper middle value, so two rounds report the
// higher of the two; no values give 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Reads to the end of the stream and not by file size, because files in /proc report a size of 0.
// A file that can't be opened gives an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// --- processes as /proc shows them

struct ProcessSample {
    pid_t pid = 0;
    std::string name;
    // A running total, so the use over a stretch is the difference between two samples.
    double cpuSeconds = 0;  // user + system so far
    // The highest value since the process started, not the one at the time of the sample.
    double peakRssMiB = 0;  // VmHWM
};

// Gives nullopt when the process has gone, which can happen at any time between listing /proc and
// reading it. The parent's id is written just on success.
std::optional<ProcessSample> SampleProcess(pid_t pid, pid_t* parent = nullptr) {
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    // The name stands in parentheses and may itself hold spaces or parentheses, so the last
    // closing one marks its end: for "42 (a) b) S 1" the name is "a) b".
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    ProcessSample sample{pid, stat.substr(stat.find('(') + 1, close - stat.find('(') - 1)};
    // After the name: state ppid ... utime (14th field) stime (15th).
    std::vector<std::string> fields;
    // Skips the parenthesis and the space, so the first entry is the state, which is field 3.
    // Field n then stands at index n - 3: the parent at 1, user time at 11 and system time at 12.
    std::size_t at = close + 2;
    while (at < stat.size() && fields.size() < 15) {
        const std::size_t end = stat.find(' ', at);
        fields.push_back(stat.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Index 12 is the last one read below, so a shorter line is treated like a process that has
    // gone.
    if (fields.size() < 13) return std::nullopt;
    if (parent) *parent = pid_t(std::atol(fields[1].c_str()));
    const double tick = double(sysconf(_SC_CLK_TCK));
    // The kernel counts in clock ticks: at 100 a second, 250 user and 50 system ticks make 3 s.
    sample.cpuSeconds = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / tick;
    const std::string status = ReadText("/proc/" + std::to_string(pid) + "/status");
    // The line is absent for processes without memory of their own, such as kernel threads, and
    // the peak then stays 0. The 6 skips the label; the value is in kB, so 204800 becomes 200 MiB.
    if (const std::size_t hwm = status.find("VmHWM:"); hwm != std::string::npos)
        sample.peakRssMiB = std::atof(status.c_str() + hwm + 6) / 1024.0;
    return sample;
}

// root and every process below it.
std::vector<ProcessSample> SampleTree(pid_t root) {
    // Every process is read first and the tree is built afterwards, because /proc names a
    // process's parent but the walk needs its children.
    std::map<pid_t, std::vector<pid_t>> children;
    std::map<pid_t, ProcessSample> all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders have names made of digits alone; the other entries in /proc are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t parent = 0;
        if (auto sample = SampleProcess(pid_t(std::atol(name.c_str())), &parent)) {
            children[parent].push_back(sample->pid);
            all.emplace(sample->pid, *sample);
        }
    }
    std::vector<ProcessSample> tree;
    std::vector<pid_t> open = {root};
    // Walks down from root with a list of ids still to visit. A root that has ended isn't in the
    // map, so it adds nothing to the result.
    while (!open.empty()) {
        const pid_t pid = open.back();
        open.pop_back();
        if (auto it = all.find(pid); it != all.end()) tree.push_back(it->second);
        for (pid_t child : children[pid]) open.push_back(child);
    }
    return tree;
}

// Compares the start of the name because the kernel cuts names to 15 characters, which turns
// QtWebEngineProcess into QtWebEngineProc.
bool IsWebProcess(const ProcessSample& p) { return p.name.starts_with("QtWebEngine"); }

// The CPU figures cover the measured stretch, while the memory figures are peaks since each
// process started.
struct Cost {
    double cpuPerMediaSecond = 0;
    double ownCpuPerMediaSecond = 0;  // the program's own process, without the web view's
    double rssMiB = 0;                // the main process
    double webRssMiB = 0;             // the web view's processes, summed
};

// CPU of the tree over the stretch from now to seconds later, and the peaks.
Cost MeasureTree(pid_t root, double seconds) {
    // Sums the CPU time of the processes that pass both filters; with ownOnly set, that is root
    // alone.
    const auto cpuOf = [](const std::vector<ProcessSample>& tree, bool webOnly, bool ownOnly, pid_t rootPid) {
        double total = 0;
        for (const ProcessSample& p : tree)
            if ((!webOnly || IsWebProcess(p)) && (!ownOnly || p.pid == rootPid)) total += p.cpuSeconds;
        return total;
    };
    const std::vector<ProcessSample> before = SampleTree(root);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::vector<ProcessSample> after = SampleTree(root);
    // The measured time, not the one asked for, since sleeping and reading /proc can take longer.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // Processes that started meanwhile count from zero; the ones that ended are lost.
    std::map<pid_t, double> started;
    for (const ProcessSample& p : before) started[p.pid] = p.cpuSeconds;
    double used = 0;
    // A process missing from the first sample gets a 0 entry from the map, so its whole CPU time
    // counts.
    for (const ProcessSample& p : after) used += p.cpuSeconds - started[p.pid];
    Cost cost;
    // Wall time stands for media time here, which holds because both players run at normal speed
    // and are still playing.
    cost.cpuPerMediaSecond = used / wall;
    cost.ownCpuPerMediaSecond = (cpuOf(after, false, true, root) - cpuOf(before, false, true, root)) / wall;
    // A child that is neither root nor a web process counts in the CPU total but in neither memory
    // figure.
    for (const ProcessSample& p : after) {
        if (p.pid == root)
            cost.rssMiB = p.peakRssMiB;
        else if (IsWebProcess(p))
            cost.webRssMiB += p.peakRssMiB;
    }
    return cost;
}

// --- the program's debug lines, timed as they arrive

class DebugWatch {
  public:
    explicit DebugWatch(test::PlayerRun& run) : run_(run) {}
    // Seconds from now until a line containing text arrives; nullopt when
    // none does within timeout or the program ends.
    std::optional<Clock::time_point> WaitFor(const std::string& text, std::chrono::seconds timeout) {
        std::optional<Clock::time_point> seen;
        test::WaitUntil(
            [&] {
                // Searches everything written so far, so a line that came before the call is found
                // at once and gets the time it was seen. The check runs about every 2 ms, which
                // limits how exact the times are.
                if (run_.Errors().find(text) != std::string::npos) seen = Clock::now();
                // Also stops when the program has ended, so a crash doesn't cost the whole
                // timeout.
                return seen.has_value() || !run_.Running();
            },
            timeout, std::chrono::milliseconds(2));
        return seen;
    }

  private:
    // Held by reference, so the run must outlive the watch.
    test::PlayerRun& run_;
};

// --- the recordings

test::SideData Drive(int seconds) {
    // Side data for a drive of the given length: one position and one speed per second and ten
    // acceleration samples. For 60 s that makes 60, 600 and 60 entries.
    test::SideData side;
    for (int s = 0; s < seconds; ++s)
        side.gpsSentences.push_back(test::RmcSentence('A', 35.68 + s * 1e-4, 139.76, 25, "GP", s));
    for (int i = 0; i < seconds * 10; ++i) side.gsensor.push_back({0.01f * float(i % 7), -0.02f, 1.0f});
    side.speeds.assign(std::size_t(seconds), 46);
    return side;
}

// A playable recording as the camera leaves it: the clip with its side data.
bool WriteCameraRecording(const std::filesystem::path& clip, const std::filesystem::path& to, int seconds) {
    const std::vector<std::uint8_t> bytes = test::ReadFile(clip);
    // An empty or unreadable clip fails here, before the target file is created.
    if (bytes.empty()) return false;
    // A view into bytes, without a copy, so bytes has to stay unchanged until the boxes are
    // grafted.
    const auto mp4 = std::as_bytes(std::span(bytes));
    const Bytes grafted = test::GraftCameraBoxes(mp4, Drive(seconds));
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(grafted.data()), std::streamsize(grafted.size()));
    return bool(out);
}

// Names as the media benchmark's card has them: one in five in Event/.
std::filesystem::path CardFile(const std::filesystem::path& card, int i) {
    // The number becomes a date and time, one minute apart: 0 gives R260801_000000fe.mp4 in Event,
    // 1 gives R260801_000107fn.mp4 in the root, and 1440 moves to day 02. Days wrap after 28, so
    // names repeat from 40,320 files on and later ones would overwrite earlier ones.
    char name[32];
    std::snprintf(name, sizeof name, "R2608%02d_%02d%02d%02d%s.mp4", 1 + i / 1440 % 28, i / 60 % 24, i % 60, i * 7 % 60,
                  i % 5 == 0 ? "fe" : "fn");
    return (i % 5 == 0 ? card / "Event" : card) / name;
}

// files recordings; the first of the root, the one that plays first, is
// playable, the others carry only what the catalogue reads.
bool WriteLargeCard(const std::filesystem::path& card, int files, const std::filesystem::path& clip) {
    std::filesystem::create_directories(card / "Event");
    // With its length stated, as the camera writes it: the rows' event marks
    // read the whole trace.
    test::CameraFileOptions minute;
    minute.lengthMs = 60'000;
    const Bytes stub = test::MakeCameraFile(Drive(60), minute);
    for (int i = 0; i < files; ++i) {
        const std::filesystem::path file = CardFile(card, i);
        if (i == 1) {
            if (!WriteCameraRecording(clip, file, 3)) return false;
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(stub.data()), std::streamsize(stub.size()));
        if (!out) return false;
    }
    return true;
}

// --- the runs

// The desktop of a windowed run, and of a full-screen one.
constexpr int kDesktopWidth = 1280, kDesktopHeight = 1024;
constexpr int kFullWidth = 1920, kFullHeight = 1080;

std::optional<Cost> PlayInProgram(const std::filesystem::path& card, const std::string& shot, bool fullScreen) {
    test::Desktop desktop;
    const QSize screen = fullScreen ? QSize(kFullWidth, kFullHeight) : QSize(kDesktopWidth, kDesktopHeight);
    if (!desktop.Start(screen.width(), screen.height(), false)) {
        std::fprintf(stderr, "Xvfb does not start: %s\n", desktop.Error().c_str());
        return std::nullopt;
    }
    test::PlayerRun run(desktop);
    const std::optional<test::TopLevel> frame =
        run.Start({card.string()}, {"LKV_MAP_ONLINE=0"}) ? run.SetPasswordAndWaitForFrame() : std::nullopt;
    if (!frame) {
        std::fprintf(stderr, "the program does not start:\n%s\n", run.Errors().c_str());
        return std::nullopt;
    }
    DebugWatch watch(run);
    if (!watch.WaitFor("engine: first picture", std::chrono::seconds(60))) {
        std::fprintf(stderr, "no picture:\n%s\n", run.Errors().c_str());
        return std::nullopt;
    }
    if (fullScreen) {
        // A double click on the middle of the video area.
        const QPoint middle = frame->geometry.topLeft() + QPoint(10 + kVideoWidth / 2, 40 + kVideoHeight / 2);
        desktop.Click(middle.x(), middle.y(), 2);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const Cost cost = MeasureTree(pid_t(run.Pid()), kMeasureSeconds);
    if (!shot.empty()) {
        std::filesystem::create_directories(test::ArtefactFolder());
        desktop.x()
            .Grab(QRect(QPoint(0, 0), screen))
            .save(QString::fromStdString((test::ArtefactFolder() / shot).string()));
    }
    run.Stop();
    return cost;
}

std::optional<Cost> PlayInMpv(const std::filesystem::path& file, bool fullScreen) {
    test::Desktop desktop;
    if (!desktop.Start(fullScreen ? kFullWidth : kDesktopWidth, fullScreen ? kFullHeight : kDesktopHeight, false))
        return std::nullopt;
    test::ChildProcess mpv;
    const std::string geometry = fullScreen ? std::to_string(kFullWidth) + "x" + std::to_string(kFullHeight) + "+0+0"
                                            : std::to_string(kVideoWidth) + "x" + std::to_string(kVideoHeight);
    if (!mpv.Start(
            {"mpv", "--no-config", "--vo=x11", "--hwdec=no", "--ao=null", "--geometry=" + geometry,
             fullScreen ? "--fs" : "--no-fs", "--really-quiet", file.string()},
            {.output = test::Stream::Discard, .errors = test::Stream::Discard, .environment = desktop.Environment()}))
        return std::nullopt;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const Cost cost = MeasureTree(mpv.Pid(), kMeasureSeconds);
    mpv.Stop();
    return cost;
}

struct OpeningTimes {
    double firstRow = 0, allRows = 0, firstPicture = 0;  // seconds from opening the card
    double marksKnown = 0;  // every row's event mark; 0 when the program never said
};

std::optional<OpeningTimes> OpenLargeCard(const std::filesystem::path& card, int files) {
    test::Desktop desktop;
    if (!desktop.Start(1280, 1024, false)) return std::nullopt;
    test::PlayerRun run(desktop);
    if (!run.Start({card.string()}, {"LKV_MAP_ONLINE=0"}) || !run.SetPasswordAndWaitForFrame()) return std::nullopt;
    DebugWatch watch(run);
    const auto opening = watch.WaitFor("playlist: opening", std::chrono::seconds(60));
    const auto firstRow = watch.WaitFor("playlist: first row listed", std::chrono::seconds(60));
    const auto allRows =
        watch.WaitFor("playlist: " + std::to_string(files) + " rows listed", std::chrono::seconds(120));
    const auto picture = watch.WaitFor("engine: first picture", std::chrono::seconds(60));
    const auto marks = watch.WaitFor("playlist: event marks known", std::chrono::seconds(20));
    run.Stop();
    if (!opening || !firstRow || !allRows || !picture) {
        std::fprintf(stderr, "the card did not open as expected:\n%s\n", run.Errors().substr(0, 4000).c_str());
        return std::nullopt;
    }
    const auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(t - *opening).count(); };
    return OpeningTimes{since(*firstRow), since(*allRows), since(*picture), marks ? since(*marks) : 0.0};
}

int Compare(int runs, int files, bool cardOnly) {
    setenv("LKV_TEST_MEDIA_DIR", (std::filesystem::current_path() / "bench-media").c_str(), 0);
    std::fprintf(stderr, "making the recordings (once)...\n");
    // The playback benchmark's 1080p recording, so both measure the same file.
    const std::filesystem::path clip = test::Media("bench-1080p-20s.mp4", {.width = 1920,
                                                                           .height = 1080,
                                                                           .seconds = 20,
                                                                           .audioChannels = 2,
                                                                           .audioBitrate = "128k",
                                                                           .beeps = false,
                                                                           .preset = "veryfast"});
    if (clip.empty()) {
        std::fprintf(stderr, "no recording to play\n");
        return 1;
    }
    test::TempDir work;
    const std::filesystem::path card = work / "card";
    std::filesystem::create_directories(card);
    if (!WriteCameraRecording(clip, card / "R260801_080000fn.mp4", 20)) return 1;
    const std::filesystem::path largeCard = work / "large-card";
    if (!WriteLargeCard(largeCard, files, test::ShortClip())) return 1;

    std::vector<Cost> program, mpv, programFull, mpvFull;
    std::vector<double> firstRow, allRows, firstPicture, marksKnown;
    for (int round = 0; round < runs; ++round) {
        // Round by round, so a slower spell of a shared machine hits both alike.
        if (auto cost =
                cardOnly ? std::nullopt : PlayInProgram(card, round == 0 ? "program-playing-1080p.png" : "", false)) {
            program.push_back(*cost);
            std::fprintf(stderr, "  round %d program: %.3f CPU s per media s (own %.3f), RSS %.1f + web %.1f MiB\n",
                         round + 1, cost->cpuPerMediaSecond, cost->ownCpuPerMediaSecond, cost->rssMiB, cost->webRssMiB);
        }
        if (auto cost = cardOnly ? std::nullopt : PlayInMpv(clip, false)) {
            mpv.push_back(*cost);
            std::fprintf(stderr, "  round %d mpv:     %.3f CPU s per media s, RSS %.1f MiB\n", round + 1,
                         cost->cpuPerMediaSecond, cost->rssMiB);
        }
        if (auto cost =
                cardOnly ? std::nullopt : PlayInProgram(card, round == 0 ? "program-full-screen-1080p.png" : "", true)) {
            programFull.push_back(*cost);
            std::fprintf(stderr, "  round %d program, full screen: %.3f CPU s per media s (own %.3f)\n", round + 1,
                         cost->cpuPerMediaSecond, cost->ownCpuPerMediaSecond);
        }
        if (auto cost = cardOnly ? std::nullopt : PlayInMpv(clip, true)) {
            mpvFull.push_back(*cost);
            std::fprintf(stderr, "  round %d mpv --fs:  %.3f CPU s per media s\n", round + 1, cost->cpuPerMediaSecond);
        }
        if (auto times = OpenLargeCard(largeCard, files)) {
            firstRow.push_back(times->firstRow);
            allRows.push_back(times->allRows);
            firstPicture.push_back(times->firstPicture);
            if (times->marksKnown > 0) marksKnown.push_back(times->marksKnown);
            std::fprintf(stderr,
                         "  round %d card of %d: first row %.3f s, all rows %.3f s, first picture %.3f s, "
                         "event marks %.3f s\n",
                         round + 1, files, times->firstRow, times->allRows, times->firstPicture, times->marksKnown);
        }
    }
    const auto printCard = [&] {
        if (firstRow.empty()) return;
        std::printf(
            "card of %d recordings, from opening: first row %.0f ms, all rows %.0f ms, first picture %.0f ms "
            "(median of %zu)\n",
            files, Median(firstRow) * 1e3, Median(allRows) * 1e3, Median(firstPicture) * 1e3, firstRow.size());
        if (!marksKnown.empty())
            std::printf("  every row's event mark known after %.0f ms (median of %zu)\n", Median(marksKnown) * 1e3,
                        marksKnown.size());
        std::fflush(stdout);
    };
    if (cardOnly) {
        printCard();
        return firstRow.empty() ? 1 : 0;
    }
    if (program.empty() || mpv.empty()) {
        std::fprintf(stderr, "no complete round\n");
        return 1;
    }
    const auto median = [](const std::vector<Cost>& costs, double Cost::*field) {
        std::vector<double> values;
        for (const Cost& c : costs) values.push_back(c.*field);
        return Median(values);
    };
    const double pCpu = median(program, &Cost::cpuPerMediaSecond);
    const double pOwn = median(program, &Cost::ownCpuPerMediaSecond);
    const double pRss = median(program, &Cost::rssMiB);
    const double pWeb = median(program, &Cost::webRssMiB);
    const double mCpu = median(mpv, &Cost::cpuPerMediaSecond);
    const double mRss = median(mpv, &Cost::rssMiB);
    std::printf("\n== whole program, 1080p30 in a %dx%d video area, %.0f s measured, median of %zu\n", kVideoWidth,
                kVideoHeight, kMeasureSeconds, program.size());
    std::printf("%-24s %18s %14s\n", "", "CPU s per media s", "peak RSS MiB");
    std::printf("%-24s %18.3f %14.1f\n", "lkv-20-player (all)", pCpu, pRss + pWeb);
    std::printf("%-24s %18.3f %14.1f\n", "  its own process", pOwn, pRss);
    std::printf("%-24s %18.3f %14.1f\n", "  web view processes", pCpu - pOwn, pWeb);
    std::printf("%-24s %18.3f %14.1f\n", "mpv", mCpu, mRss);
    std::printf("program / mpv CPU = %.2f (goal <= 1.0); own process only %.2f\n", pCpu / mCpu, pOwn / mCpu);
    std::printf("program / mpv RSS = %.2f own process, %.2f with the web view (web view alone %.1f MiB)\n", pRss / mRss,
                (pRss + pWeb) / mRss, pWeb);
    if (!programFull.empty() && !mpvFull.empty()) {
        const double fCpu = median(programFull, &Cost::cpuPerMediaSecond);
        const double fOwn = median(programFull, &Cost::ownCpuPerMediaSecond);
        const double fMpv = median(mpvFull, &Cost::cpuPerMediaSecond);
        std::printf("full screen %dx%d: program %.3f (own %.3f), mpv --fs %.3f CPU s per media s\n", kFullWidth,
                    kFullHeight, fCpu, fOwn, fMpv);
        std::printf("full screen: program / mpv CPU = %.2f (goal <= 1.1); own process only %.2f\n", fCpu / fMpv,
                    fOwn / fMpv);
    }
    printCard();
    return 0;
}

}  // namespace
}  // namespace lkv::bench

int main(int argc, char** argv) {
    int runs = 2;
    int files = 5000;
    bool cardOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--files" && i + 1 < argc)
            files = std::max(2, std::atoi(argv[++i]));
        else if (arg == "--card-only")
            cardOnly = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--files N] [--card-only]\n", argv[0]);
            return 2;
        }
    }
    return lkv::bench::Compare(runs, files, cardOnly);
}
