// A long run of the real program on a private X server: 200 short
// recordings played back to back through the end-of-recording advance, then
// a card of hostile files (cut short, empty, scrambled media data, tables
// that claim billions of entries) between good ones, played through the
// same way. Any message box the program shows is confirmed as a user would.
// Prints, per card, the rows played, the boxes confirmed, resident memory,
// threads and descriptors after warm-up and at the end, and what was left
// running after the program closed. Exits non-zero on a crash, a hang (no
// row started for 60 s) or a process left behind.
//
//   lkv_bench_soak [--recordings N] [--keep DIR]

#include <QGuiApplication>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/PlayerRun.h"
#include "tests/support/CameraFile.h"
#include "tests/support/FfmpegClip.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace lkv::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Bytes;

struct Sample {
    long rssKb = 0;
    int threads = 0;
    int descriptors = 0;
};

Sample SampleOf(std::uint32_t pid) {
    Sample s;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) s.rssKb = std::atol(line.c_str() + 6);
        if (line.starts_with("Threads:")) s.threads = std::atoi(line.c_str() + 8);
    }
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++s.descriptors;
    return s;
}

// "R260812_HHMMSSfn.mp4" for the n-th recording, two seconds apart from 08:00.
std::string RecordingName(int n, int hourBase = 8) {
    const int seconds = n * 2;
    char name[32];
    std::snprintf(name, sizeof name, "R260812_%02d%02d%02dfn.mp4", hourBase + seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return name;
}

Bytes ShortRecording(const std::filesystem::path& work) {
    const auto plain = work / "plain.mp4";
    test::MakeFfmpegClip(plain, {.width = 320, .height = 240, .seconds = 1.5});
    test::SideData side;
    for (int s = 0; s < 2; ++s)
        side.gpsSentences.push_back(test::RmcSentence('A', 35.68 + s * 1e-4, 139.76, 20, "GP", s));
    side.gsensor = {{0.1f, -0.2f, 1.0f}, {0.2f, -0.1f, 0.9f}};
    side.speeds = {36, 37};
    const std::vector<std::uint8_t> bytes = test::ReadFile(plain);
    return test::GraftCameraBoxes(std::as_bytes(std::span(bytes)), side);
}

void Write(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::uint32_t Big32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           std::uint32_t(b[at + 3]);
}
void PutBig32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::byte(v >> (24 - 8 * i));
}
// Offsets of every four-character code in the file (a crude but sufficient search).
std::vector<std::size_t> Find(const Bytes& b, const char* type) {
    std::vector<std::size_t> at;
    for (std::size_t i = 4; i + 4 <= b.size(); ++i)
        if (std::memcmp(&b[i], type, 4) == 0) at.push_back(i);
    return at;
}

// The hostile variants of a good recording, each named as a camera file.
std::vector<std::pair<std::string, Bytes>> HostileFiles(const Bytes& good) {
    std::vector<std::pair<std::string, Bytes>> files;
    std::mt19937 random(16);
    files.emplace_back("zero-length", Bytes{});
    files.emplace_back("header only", Bytes(good.begin(), good.begin() + std::min<std::size_t>(good.size(), 64)));
    for (int part : {5, 3, 2})
        files.emplace_back("cut to 1/" + std::to_string(part), Bytes(good.begin(), good.begin() + good.size() / part));
    if (const auto mdat = Find(good, "mdat"); !mdat.empty()) {
        Bytes scrambled = good;
        const std::size_t start = mdat[0] + 4,
                          end = std::min<std::size_t>(scrambled.size(), mdat[0] - 4 + Big32(good, mdat[0] - 4));
        for (std::size_t i = start; i < end; ++i) scrambled[i] = std::byte(random());
        files.emplace_back("random mdat", scrambled);
    }
    for (const char* table : {"stsz", "stco", "stts", "stsc", "GPSR", "SENS", "SPDP"}) {
        const auto found = Find(good, table);
        if (found.empty()) continue;
        Bytes huge = good;
        // The entry count (after version and flags; stsz has its sample size first), or the box's own size.
        const std::size_t count = std::string_view(table) == "stsz" ? found[0] + 12 : found[0] + 8;
        if (std::string_view(table).starts_with("st"))
            PutBig32(huge, count, 0xFFFFFFF0u);
        else
            PutBig32(huge, found[0] - 4, 0x7FFFFFF0u);
        files.emplace_back(std::string("huge ") + table, huge);
    }
    return files;
}

struct RunFigures {
    int rows = 0, played = 0, boxes = 0;
    Sample warm, end, peak;
    bool crashed = false, hung = false, leftovers = false;
    double seconds = 0;
};

int PlayedRows(const std::string& errors) {
    int count = 0;
    for (std::size_t at = errors.find("play row "); at != std::string::npos; at = errors.find("play row ", at + 1))
        ++count;
    return count;
}
int LastRow(const std::string& errors) {
    const std::size_t at = errors.rfind("play row ");
    return at == std::string::npos ? -1 : std::atoi(errors.c_str() + at + 9);
}

// Plays the card from its first row to its last; true when it got there.
RunFigures PlayThrough(const std::filesystem::path& card, int rows, int warmRows) {
    RunFigures f;
    f.rows = rows;
    test::Desktop desktop;
    if (!desktop.Start(1920, 1080, true)) {
        std::fprintf(stderr, "no X server: %s\n", desktop.Error().c_str());
        f.crashed = true;
        return f;
    }
    test::PlayerRun run(desktop);
    if (!run.Start({card.string()}, {"LKV_MAP_ONLINE=0"}) || !run.SetPasswordAndWaitForFrame()) {
        std::fprintf(stderr, "the program did not start: %s\n", run.Errors().c_str());
        f.crashed = true;
        return f;
    }
    const auto started = Clock::now();
    std::set<xcb_window_t> known;
    for (const test::TopLevel& t : run.Windows()) known.insert(t.window);
    auto lastProgress = Clock::now();
    int lastPlayed = 0;
    bool warmed = false;
    std::optional<Clock::time_point> lastRowSince;
    for (;;) {
        std::this_thread::sleep_for(200ms);
        if (!run.Running()) {
            f.crashed = true;
            break;
        }
        const std::string errors = run.Errors();
        const int played = PlayedRows(errors);
        if (played != lastPlayed) {
            lastPlayed = played;
            lastProgress = Clock::now();
        }
        const Sample now = SampleOf(run.Pid());
        f.peak.rssKb = std::max(f.peak.rssKb, now.rssKb);
        f.peak.threads = std::max(f.peak.threads, now.threads);
        f.peak.descriptors = std::max(f.peak.descriptors, now.descriptors);
        if (!warmed && LastRow(errors) >= warmRows) {
            f.warm = now;
            warmed = true;
        }
        // A message box: confirmed as a user would.
        for (const test::TopLevel& t : run.Windows()) {
            if (known.count(t.window)) continue;
            if (t.geometry.width() >= 974) {
                known.insert(t.window);
                continue;
            }
            if (desktop.Focus(t.window) && desktop.Xdotool({"key", "--window", std::to_string(t.window), "Return"})) {
                ++f.boxes;
                known.insert(t.window);
                lastProgress = Clock::now();
            }
        }
        if (LastRow(errors) == rows - 1) {
            // The last row started: done once it has had time to end and stop.
            if (!lastRowSince) lastRowSince = Clock::now();
            if (Clock::now() - *lastRowSince > 6s) break;
        }
        if (Clock::now() - lastProgress > 60s) {
            f.hung = true;
            break;
        }
    }
    f.played = lastPlayed;
    f.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!f.crashed) {
        f.end = SampleOf(run.Pid());
        if (const auto frame = run.Frame(); frame && desktop.Focus(frame->window)) desktop.Xdotool({"key", "alt+F4"});
        if (!run.WaitForExit(20s)) {
            std::fprintf(stderr, "the program did not close on Alt+F4\n");
            run.Stop();
        }
    }
    const auto deadline = Clock::now() + 10s;
    while (!desktop.NoProcessLeft() && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
    f.leftovers = !desktop.NoProcessLeft();
    return f;
}

void Print(const char* what, const RunFigures& f) {
    std::printf("%s: %d of %d rows started in %.0f s, %d message boxes confirmed%s%s\n", what, f.played, f.rows,
                f.seconds, f.boxes, f.crashed ? ", CRASHED" : "", f.hung ? ", HUNG" : "");
    std::printf("  RSS      warm %7.1f MB  end %7.1f MB  growth %+6.1f MB  peak %7.1f MB\n", f.warm.rssKb / 1024.0,
                f.end.rssKb / 1024.0, (f.end.rssKb - f.warm.rssKb) / 1024.0, f.peak.rssKb / 1024.0);
    std::printf("  threads  warm %4d  end %4d  peak %4d\n", f.warm.threads, f.end.threads, f.peak.threads);
    std::printf("  fds      warm %4d  end %4d  peak %4d\n", f.warm.descriptors, f.end.descriptors, f.peak.descriptors);
    std::printf("  processes left after close (program, office, anything it started): %s\n",
                f.leftovers ? "YES" : "none");
}

}  // namespace
}  // namespace lkv::bench

int main(int argc, char** argv) {
    using namespace lkv;
    using namespace lkv::bench;
    int recordings = 200;
    std::filesystem::path keep;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--recordings") == 0) recordings = std::max(2, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--keep") == 0) keep = argv[i + 1];
    }
    test::TempDir work;
    const std::filesystem::path base = keep.empty() ? work.path() : keep;
    const test::Bytes good = ShortRecording(work.path());

    const auto card = base / "soak-card";
    std::filesystem::create_directories(card);
    for (int n = 0; n < recordings; ++n) Write(card / RecordingName(n), good);

    // Hostile files, each followed by a good recording, so that the advance
    // must get past every one of them.
    const auto hostile = base / "hostile-card";
    std::filesystem::create_directories(hostile);
    int hostileRows = 0;
    for (const auto& [what, bytes] : HostileFiles(good)) {
        std::printf("hostile %-14s -> %s\n", what.c_str(), RecordingName(hostileRows, 9).c_str());
        Write(hostile / RecordingName(hostileRows++, 9), bytes);
        Write(hostile / RecordingName(hostileRows++, 9), good);
    }
    std::fflush(stdout);

    const RunFigures soak = PlayThrough(card, recordings, std::min(20, recordings / 2));
    Print("back to back", soak);
    std::fflush(stdout);
    // Files the catalogue refuses get no row; the rest are tried in turn.
    const RunFigures rough = PlayThrough(hostile, hostileRows, 1);
    Print("hostile card", rough);
    const bool ok = !soak.crashed && !soak.hung && !soak.leftovers && soak.played == recordings && !rough.crashed &&
                    !rough.hung && !rough.leftovers;
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
