// SPDX-License-Identifier: GPL-3.0-or-later
// Reading side data and scanning a card, against exiftool doing the same job
// on the same files in the same run. Prints figures; run by hand:
//   build/bin/media-bench [--files N] [--keep DIR]

#include "media/DataDirStruct.h"
#include "media/RecordingMetadata.h"

#include "tests/support/CameraFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

using namespace lkv;
using namespace lkv::test;
using Clock = std::chrono::steady_clock;

// Times reading one recording with a 500 MB mdat box, then cataloguing a folder of generated
// recordings, and sets both beside exiftool when that program can be run. MedianSeconds does the
// timing on every side. The input is built in a temporary directory from the one-minute drive, and
// the large file is read back once before timing so that a broken file cannot pass as a fast one.
// The small sink classes let the catalogue run without a user interface.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Median wall time of repeated runs of job, each repeated `inner` times.
double MedianSeconds(int runs, int inner, const std::function<void()>& job) {
    // Each sample is the mean of `inner` calls, which lifts very short jobs above the clock's
    // resolution. Both counts must be at least 1. With 9 runs the result is the fifth smallest
    // sample.
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < inner; ++i) job();
        times.push_back(Seconds(Clock::now() - start) / inner);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Whether the program ran to an exit of its own; its output is dropped.
bool RunQuietly(const std::vector<std::string>& args) {
    // Exit codes above 0 pass as well; only a negative exitCode gives false.
    return RunProcess(args, {.output = Stream::Discard, .errors = Stream::Discard}).exitCode >= 0;
}

// Yields 60 position sentences, 600 G-sensor samples and 60 speeds. main checks the first two
// counts after reading back, so change them together.
SideData OneMinuteDrive() {
    SideData side;
    for (int s = 0; s < 60; ++s) side.gpsSentences.push_back(RmcSentence('A', 35.68 + s * 1e-4, 139.76, 25, "GP", s));
    for (int i = 0; i < 600; ++i) side.gsensor.push_back({0.01f * float(i % 7), -0.02f, 1.0f});
    side.speeds.assign(60, 46);
    return side;
}

// ftyp, tag, a 500 MB "mdat" that the file system keeps sparse, then moov
// and the side-data boxes behind it, as the camera writes them.
void WriteLargeRecording(const std::filesystem::path& path) {
    // Fits the 32-bit size field of a box header. A size of 4 GiB or more would need the longer
    // 16-byte header, and the 8 used in the offset below would no longer hold.
    constexpr std::uint64_t kMdatSize = 500'000'000;
    const Bytes head = Concat({FtypBox(), VendorTagBox(), BoxHeaderOnly("mdat", kMdatSize)});
    const Bytes small = MakeCameraFile(OneMinuteDrive(), {SidePlacement::TopLevel, true, 1800});
    // Drops the small file's own ftyp and tag boxes, since head already carries them.
    const Bytes tail(small.begin() + std::ptrdiff_t(FtypBox().size() + VendorTagBox().size()), small.end());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The box size includes its 8-byte header, so the tail starts at head.size() - 8 + kMdatSize:
    // a 100-byte head puts it at 500,000,092. The bytes between are never written, which leaves
    // the hole. A short write counts as failure.
    if (fd < 0 || ::pwrite(fd, head.data(), head.size(), 0) != ssize_t(head.size()) ||
        ::pwrite(fd, tail.data(), tail.size(), off_t(head.size() - 8 + kMdatSize)) != ssize_t(tail.size()))
        throw std::runtime_error("cannot write the large recording");
    ::close(fd);
}

// Keeps a row count in place of the rows; RemoveAllRows sets it back to 0.
class NoRows final : public RecordingRowSink {
  public:
    void AppendRow(const RecordingRow&) override { ++rows; }
    void RemoveAllRows() override { rows = 0; }
    std::size_t rows = 0;
};
class NoStrings final : public StringSource {
  public:
    std::string LoadText(ids::StringId, LanguageId) const override { return "Normal"; }
};
class NoMessages final : public UserMessages {
  public:
    void ShowMessage(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    int files = 5000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--files") files = std::stoi(argv[++i]);
    const bool exiftool = RunQuietly({"exiftool", "-ver"});
    TempDir dir;

    // 1. One 500 MB recording.
    const auto large = dir / "R260812_083000fn.mp4";
    WriteLargeRecording(large);
    RecordingMetadata check;
    if (!ReadRecordingMetadata(check, large) || check.gpsCount != 60 || check.gsensorCount != 600)
        throw std::runtime_error("the large recording did not read back");
    const double ours = MedianSeconds(9, 200, [&] {
        RecordingMetadata m;
        ReadRecordingMetadata(m, large);
    });
    std::printf("ReadRecordingMetadata, 500 MB recording (warm): %.3f ms\n", ours * 1e3);
    if (exiftool) {
        RunQuietly({"exiftool", "-ee", "-j", large.string()});  // warm its cache too
        // exiftool is started anew for each run, so its figure includes process start-up, while
        // ours is a plain function call.
        const double peer = MedianSeconds(3, 1, [&] { RunQuietly({"exiftool", "-ee", "-j", large.string()}); });
        std::printf("exiftool -ee -j, same file:                    %.1f ms   ratio %.0fx\n", peer * 1e3, peer / ours);
    }

    // 2. A card of camera files.
    const auto card = dir / "card";
    std::filesystem::create_directories(card / "Event");
    const Bytes recording = MakeCameraFile(OneMinuteDrive());
    // Names advance one minute per file: i = 1445 gives R260802_000535fe.mp4. They stay distinct
    // up to 28 * 1440 = 40,320 files. Every fifth file is an "fe" one and goes into Event.
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "R2608%02d_%02d%02d%02d%s.mp4", 1 + i / 1440 % 28, i / 60 % 24, i % 60,
                      i * 7 % 60, i % 5 == 0 ? "fe" : "fn");
        WriteBytes((i % 5 == 0 ? card / "Event" : card) / name, recording);
    }
    NoStrings strings;
    NoMessages messages;
    NoRows rows;
    std::size_t listed = 0;
    const double scan = MedianSeconds(5, 1, [&] {
        // A fresh catalogue per run, so no scan can profit from what an earlier one collected.
        DataDirStruct catalogue(strings, messages);
        catalogue.OpenFolder(card, rows);
        listed = rows.rows;
    });
    std::printf("Card scan, %d files (warm): %.1f ms, %.0f files/s, %zu rows\n", files, scan * 1e3, files / scan,
                listed);
    if (exiftool) {
        const double peer = MedianSeconds(3, 1, [&] { RunQuietly({"exiftool", "-fast2", "-j", "-r", card.string()}); });
        std::printf("exiftool -fast2 -j -r, same card:   %.1f ms, %.0f files/s   ratio %.0fx\n", peer * 1e3,
                    files / peer, peer / scan);
    } else {
        std::printf("exiftool not found: no peer figures\n");
    }
    return 0;
}
