// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of the real program on a private X server: 200 short
// recordings played back to back through the end-of-recording advance, then
// a card of hostile files (cut short, empty, scrambled media data, tables
// that claim billions of entries) between good ones. The catalogue's rows
// are counted as the program reports them (files it refuses get none). Any
// message box is confirmed as a user would, and where playback stopped at a
// row that could not be played, the user starts the next one from the
// playlist. Prints, per card, the rows listed, started and failed with the
// box each showed, resident memory, threads and descriptors after warm-up
// and at the end, and what was left running after the program closed. Exits
// non-zero on a crash, a hang (nothing happened for 60 s), a row never
// tried or a process left behind.
//
//   lkv_bench_soak [--recordings N] [--keep DIR]

#include <QImage>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/soak/DebugTrail.h"
#include "bench/soak/SoakUser.h"
#include "platform/StringIds.h"
#include "tests/program/PlayerRun.h"
#include "tests/support/CameraFile.h"
#include "tests/support/FfmpegClip.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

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
    int listed = 0, started = 0, tried = 0, boxes = 0, userStarts = 0, wrongStarts = 0;
    int peakRow = -1;  // the row last tried when resident memory peaked
    std::vector<RowFailure> failures;
    Sample warm, end, peak;
    bool crashed = false, hung = false, leftovers = false;
    double seconds = 0;
    std::filesystem::path boxShot;
};

// Plays the card from its first row to its last, starting by hand past any
// row that could not be played.
// Warm-up ends at the row warmShare of the listed rows in.
RunFigures PlayThrough(const std::filesystem::path& card, double warmShare, const std::string& shotName) {
    RunFigures f;
    test::Desktop desktop;
    if (!desktop.Start(1920, 1080, true)) {
        std::fprintf(stderr, "no X server: %s\n", desktop.Error().c_str());
        f.crashed = true;
        return f;
    }
    test::PlayerRun run(desktop);
    SoakUser user(desktop, run);
    if (!run.Start({card.string()}, {"LKV_MAP_ONLINE=0"}) || !run.SetPasswordAndWaitForFrame() ||
        !user.WaitForTheDesktop()) {
        std::fprintf(stderr, "the program did not start: %s\n", run.Errors().c_str());
        f.crashed = true;
        return f;
    }
    const auto started = Clock::now();
    auto lastProgress = Clock::now();
    bool warmed = false;
    DebugTrail trail;
    std::optional<Clock::time_point> lastRowSince;
    int continuedPast = -1;  // the failed row the last start by hand went past
    int startedByHand = -1;  // the row it asked for, until the program names one
    int selected = -1;       // the playlist's selected row, as the user left it
    for (;;) {
        std::this_thread::sleep_for(200ms);
        if (!run.Running()) {
            f.crashed = true;
            break;
        }
        const int before = trail.LastAttempt();
        const std::size_t startsBefore = trail.Started().size();
        if (trail.Update(run.Errors()) > 0) lastProgress = Clock::now();
        if (trail.Started().size() != startsBefore) selected = trail.Started().back();
        if (startedByHand >= 0 && trail.LastAttempt() != before) {
            if (trail.LastAttempt() != startedByHand) {
                std::fprintf(stderr, "asked for row %d by hand, the program took row %d\n", startedByHand,
                             trail.LastAttempt());
                ++f.wrongStarts;
            }
            startedByHand = -1;
        }
        const Sample now = SampleOf(run.Pid());
        if (now.rssKb > f.peak.rssKb) {
            f.peak.rssKb = now.rssKb;
            f.peakRow = trail.LastAttempt();
        }
        f.peak.threads = std::max(f.peak.threads, now.threads);
        f.peak.descriptors = std::max(f.peak.descriptors, now.descriptors);
        if (!warmed && trail.ListedRows() && trail.LastAttempt() >= int(*trail.ListedRows() * warmShare)) {
            f.warm = now;
            warmed = true;
        }

        const bool confirmed = user.ConfirmBoxes([&](const test::TopLevel& box) {
            if (!f.boxShot.empty() || shotName.empty()) return;
            // The box over the player, once both have painted.
            std::this_thread::sleep_for(500ms);
            const QRect whole = user.Frame()->geometry.united(box.geometry).adjusted(0, 0, 0, kPanelHeight);
            std::filesystem::create_directories(test::ArtefactFolder());
            f.boxShot = test::ArtefactFolder() / shotName;
            desktop.x().Grab(whole).save(QString::fromStdString(f.boxShot.string()));
        });
        if (confirmed) {
            ++f.boxes;
            lastProgress = Clock::now();
        }

        const std::optional<int> listed = trail.ListedRows();
        // Stopped at a row that could not be played: the next one, by hand.
        if (listed && !user.BoxShown() && !trail.BoxPending() && trail.LastAttemptFailed() &&
            trail.LastAttempt() != continuedPast && trail.LastAttempt() + 1 < *listed) {
            continuedPast = trail.LastAttempt();
            startedByHand = continuedPast + 1;
            if (user.StartRow(startedByHand, selected)) {
                selected = startedByHand;
                ++f.userStarts;
                lastProgress = Clock::now();
            }
        }

        if (listed && trail.LastAttempt() == *listed - 1 && !user.BoxShown() && !trail.BoxPending()) {
            // The last row was tried: done once it has had time to end and stop.
            if (!lastRowSince) lastRowSince = Clock::now();
            if (trail.LastAttemptFailed() || Clock::now() - *lastRowSince > 6s) break;
        }
        if (Clock::now() - lastProgress > 60s) {
            f.hung = true;
            break;
        }
    }
    f.listed = trail.ListedRows().value_or(0);
    std::set<int> startedRows(trail.Started().begin(), trail.Started().end());
    f.started = int(startedRows.size());
    f.failures = trail.Failures();
    // A row can start and then fail on a read error: tried once.
    for (const RowFailure& failure : f.failures) startedRows.insert(failure.row);
    f.tried = int(startedRows.size());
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
    const int box178 = int(std::count_if(f.failures.begin(), f.failures.end(),
                                         [](const RowFailure& r) { return r.box == int(ids::kStrPlaybackFailed); }));
    std::printf("%s: %d rows listed, %d started (%d of them by hand) in %.0f s, %d message boxes confirmed%s%s\n", what,
                f.listed, f.started, f.userStarts, f.seconds, f.boxes, f.crashed ? ", CRASHED" : "",
                f.hung ? ", HUNG" : "");
    std::printf("  rows tried %d of %d; rows that showed box %d: %d\n", f.tried, f.listed, int(ids::kStrPlaybackFailed),
                box178);
    for (const RowFailure& r : f.failures)
        std::printf("    row %3d %s: box %s\n", r.row, r.name.c_str(), r.box ? std::to_string(*r.box).c_str() : "none");
    if (f.wrongStarts > 0) std::printf("  starts by hand that took another row: %d\n", f.wrongStarts);
    std::printf("  RSS      warm %7.1f MB  end %7.1f MB  growth %+6.1f MB  peak %7.1f MB (at row %d)\n",
                f.warm.rssKb / 1024.0, f.end.rssKb / 1024.0, (f.end.rssKb - f.warm.rssKb) / 1024.0,
                f.peak.rssKb / 1024.0, f.peakRow);
    std::printf("  threads  warm %4d  end %4d  peak %4d\n", f.warm.threads, f.end.threads, f.peak.threads);
    std::printf("  fds      warm %4d  end %4d  peak %4d\n", f.warm.descriptors, f.end.descriptors, f.peak.descriptors);
    std::printf("  processes left after close (program, office, anything it started): %s\n",
                f.leftovers ? "YES" : "none");
    if (!f.boxShot.empty()) std::printf("  first box on the screen: %s\n", f.boxShot.c_str());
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

    // Hostile files, each followed by a good recording: past every one that
    // cannot be played, playback goes on from the next row. Several passes,
    // so that the figures after the first show what the failures leave.
    constexpr int kHostilePasses = 3;
    const auto hostile = base / "hostile-card";
    std::filesystem::create_directories(hostile);
    int files = 0;
    const auto variants = HostileFiles(good);
    for (int pass = 0; pass < kHostilePasses; ++pass)
        for (const auto& [what, bytes] : variants) {
            if (pass == 0) std::printf("hostile %-14s -> %s\n", what.c_str(), RecordingName(files, 9).c_str());
            Write(hostile / RecordingName(files++, 9), bytes);
            Write(hostile / RecordingName(files++, 9), good);
        }
    std::printf("hostile card: %d passes, %d files\n", kHostilePasses, files);
    std::fflush(stdout);

    const RunFigures soak = PlayThrough(card, 0.1, "");
    Print("back to back", soak);
    std::fflush(stdout);
    // Files the catalogue refuses get no row; the rest are tried in turn,
    // the user starting the next row where one could not be played.
    const RunFigures rough = PlayThrough(hostile, 1.0 / kHostilePasses, "soak-hostile-box.png");
    Print("hostile card", rough);
    const auto sound = [](const RunFigures& f) {
        return !f.crashed && !f.hung && !f.leftovers && f.listed > 0 && f.tried == f.listed && f.wrongStarts == 0 &&
               f.boxes == int(f.failures.size());
    };
    const bool ok = sound(soak) && soak.listed == recordings && soak.started == recordings && sound(rough);
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
