// SPDX-License-Identifier: GPL-3.0-or-later
// What the map's web view costs. Run by hand (it needs Xvfb, and takes a
// minute or two), never by ctest:
//
//   lkv_bench_map [--runs N]   both parts below
//   lkv_bench_map --page       the page part alone (offscreen, in this process)
//
// Page: the bytes the page loads from the res scheme (page 322, Leaflet, the
// intro picture and the two marker icons), and the time from a new map host
// to its map drawn (InitVal "true"): the first host, which starts the
// browser's process, and further hosts in the same profile. Then memory of
// this process and its browser processes before any web view, with one host
// ready, and with the path and tiles drawn.
//
// Program: the real program on a private X server playing the demo card,
// paused once its map is drawn, with the map online (tiles from the loopback
// tile server) and with LKV_MAP_ONLINE=0 (the page loads, stays covered and
// asks for no tiles). Memory is RSS and PSS of the program and of each
// QtWebEngineProcess it started; PSS shares pages fairly, so its sum is the
// process tree's real footprint.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/MapBrowserProfile.h"
#include "map/MapDlg.h"
#include "map/MapScript.h"
#include "map/MapSettings.h"
#include "map/ResScheme.h"
#include "map/WebEngineStartup.h"
#include "media/RecordingMetadata.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "tests/program/PlayerRun.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TileServer.h"
#include "tests/support/TileServerProcess.h"
#include "tests/support/Wait.h"

namespace lkv::bench {
namespace {

using namespace std::chrono_literals;

// --- memory of a process tree, from /proc

struct Memory {
    double rssMiB = 0;
    double pssMiB = 0;
};

// Fields "VmRSS" of status and "Pss" of smaps_rollup, in MiB.
Memory MemoryOf(pid_t pid) {
    Memory m;
    const auto field = [](const std::filesystem::path& file, const std::string& name) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with(name + ":")) return std::atof(line.c_str() + name.size() + 1) / 1024.0;
        return 0.0;
    };
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    m.rssMiB = field(proc / "status", "VmRSS");
    m.pssMiB = field(proc / "smaps_rollup", "Pss");
    return m;
}

std::string CommandOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    int parent = 0;
    std::sscanf(text.c_str() + close + 2, "%*c %d", &parent);
    return parent;
}

// Every process below root, at any depth.
std::vector<pid_t> Descendants(pid_t root) {
    std::map<pid_t, pid_t> parents;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::atoi(name.c_str());
        parents[pid] = ParentOf(pid);
    }
    std::vector<pid_t> found;
    for (const auto& [pid, parent] : parents) {
        for (pid_t up = parent; up > 1; up = parents.count(up) ? parents[up] : 0)
            if (up == root) {
                found.push_back(pid);
                break;
            }
    }
    return found;
}

struct TreeMemory {
    Memory self;
    Memory browser;  // the QtWebEngineProcess children, summed
    int browserProcesses = 0;
};

TreeMemory TreeMemoryOf(pid_t root) {
    TreeMemory t;
    t.self = MemoryOf(root);
    for (pid_t pid : Descendants(root)) {
        if (CommandOf(pid) != "QtWebEngineProc") continue;
        const Memory m = MemoryOf(pid);
        t.browser.rssMiB += m.rssMiB;
        t.browser.pssMiB += m.pssMiB;
        ++t.browserProcesses;
    }
    return t;
}

void PrintTree(const char* what, const TreeMemory& t) {
    std::printf(
        "  %-34s program %6.1f MiB RSS %6.1f MiB PSS | %d browser processes %6.1f MiB RSS %6.1f MiB PSS |"
        " PSS total %6.1f MiB\n",
        what, t.self.rssMiB, t.self.pssMiB, t.browserProcesses, t.browser.rssMiB, t.browser.pssMiB,
        t.self.pssMiB + t.browser.pssMiB);
}

// Memory once it has settled: the PSS total unchanged, to the MiB, for a second.
TreeMemory SettledMemory(pid_t root) {
    TreeMemory t;
    test::WaitUntilSteady(
        [&] {
            t = TreeMemoryOf(root);
            return int(t.self.pssMiB + t.browser.pssMiB);
        },
        1s, 20s);
    return t;
}

// --- the page, in this process

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename Done>
bool Pump(Done&& done, std::chrono::milliseconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Milliseconds from a new host to its map drawn; nullopt when it never is.
std::optional<double> LoadHost(std::shared_ptr<MapBrowserProfile> profile, std::unique_ptr<MapDlg>& host) {
    QElapsedTimer timer;
    timer.start();
    host = std::make_unique<MapDlg>(profile, ReadMapTileSettings(nullptr));
    host->resize(278, 138);
    host->show();
    if (!Pump([&] { return host->CheckPageReady() == 1; })) return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e6;
}

qint64 ResBytes(const char* address) {
    const auto content = ResolveResUrl(QUrl(QString::fromLatin1(address)), ProcessResourceModule());
    return content ? content->data.size() : -1;
}

int RunPage(int runs) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWebEngineProcess();
    int argc = 1;
    char name[] = "lkv_bench_map";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::string error;
    std::optional<ResourceModule> module = ResourceModule::Open(LKV_RESOURCE_MODULE, &error);
    if (!module) {
        std::fprintf(stderr, "cannot open the resource module: %s\n", error.c_str());
        return 1;
    }
    SetProcessResourceModule(&*module);
    test::TileServer tiles;
    qputenv("LKV_MAP_ONLINE", "1");
    qputenv("LKV_MAP_TILE_URL", tiles.tileUrl().toUtf8());

    std::printf("page: what it loads through the res scheme\n");
    qint64 total = 0;
    for (const char* address : {"res://lkv-20-player.exe/322", "res://lkv-20-player.exe/LEAFLET/LEAFLET.JS",
                                "res://lkv-20-player.exe/LEAFLET/LEAFLET.CSS", "res://TrailboxRes.dll/PNG/#240",
                                "res://TrailboxRes.dll/PNG/#241", "res://TrailboxRes.dll/PNG/#242"}) {
        const qint64 bytes = ResBytes(address);
        total += std::max<qint64>(bytes, 0);
        std::printf("  %-46s %8lld bytes\n", address, static_cast<long long>(bytes));
    }
    std::printf("  %-46s %8lld bytes\n", "together", static_cast<long long>(total));

    const pid_t self = ::getpid();
    const TreeMemory before = SettledMemory(self);
    auto profile = std::make_shared<MapBrowserProfile>(MapBrowserProfile::Storage::OffTheRecord);
    std::unique_ptr<MapDlg> host;
    const std::optional<double> first = LoadHost(profile, host);
    if (!first) {
        std::fprintf(stderr, "the map page never became ready\n");
        return 1;
    }
    const TreeMemory ready = SettledMemory(self);
    // The demo card's kind of path, drawn over tiles.
    std::vector<GpsTrackPoint> fixes;
    for (int i = 0; i < 10; ++i) {
        GpsTrackPoint fix{};
        fix.status = 'A';
        fix.isRmc = 1;
        fix.northSouth = 'N';
        fix.eastWest = 'E';
        fix.latDegrees = 35;
        fix.latMicro = 690731 - 55 * i;
        fix.lonDegrees = 139;
        fix.lonMicro = 700696 + 125 * i;
        fixes.push_back(fix);
    }
    const DrivePathTexts texts = BuildDrivePath(fixes);
    host->SendDrivePath(texts.path, texts.markers);
    host->ShowPosition(fixes[5]);
    host->ExecuteScript(kShowNoticeFalse);
    bool tilesLoaded = false;
    Pump([&] {
        host->view()->page()->runJavaScript(QStringLiteral("!!_tiles && !_tiles.isLoading()"),
                                            [&](const QVariant& v) { tilesLoaded = v.toBool(); });
        return tilesLoaded;
    });
    const TreeMemory drawn = SettledMemory(self);
    // Then the load time of further hosts, the first one kept.
    std::vector<double> later;
    for (int i = 0; i < runs; ++i) {
        std::unique_ptr<MapDlg> another;
        if (const std::optional<double> ms = LoadHost(profile, another)) later.push_back(*ms);
    }
    std::printf(
        "page load to the map drawn: first host %.0f ms (starts the browser), further hosts median %.0f ms"
        " (%zu runs)\n",
        *first, Median(later), later.size());

    std::printf("memory of this process and its browser processes:\n");
    PrintTree("no web view yet", before);
    PrintTree("one host, page ready", ready);
    PrintTree("one host, path and tiles drawn", drawn);
    std::printf("  a host ready adds %.1f MiB PSS; drawn, %.1f MiB\n",
                ready.self.pssMiB + ready.browser.pssMiB - before.self.pssMiB - before.browser.pssMiB,
                drawn.self.pssMiB + drawn.browser.pssMiB - before.self.pssMiB - before.browser.pssMiB);
    host.reset();
    profile.reset();
    SetProcessResourceModule(nullptr);
    return 0;
}

// --- the program

bool IsTile(QRgb c) {
    const auto near = [c](int r, int g, int b) {
        return std::abs(qRed(c) - r) <= 6 && std::abs(qGreen(c) - g) <= 6 && std::abs(qBlue(c) - b) <= 6;
    };
    return near(200, 220, 240) || near(220, 240, 200);
}

// Where the G-sensor graph's cursor stands, in percent of its plot.
std::optional<int> CursorPercent(const QImage& plot) {
    for (int x = 0; x < plot.width(); ++x) {
        int grey = 0;
        for (int y = 0; y < plot.height(); ++y) grey += (plot.pixel(x, y) & 0xffffff) == 0x7d7d7d;
        if (grey > plot.height() * 3 / 5) return x * 100 / plot.width();
    }
    return std::nullopt;
}

std::optional<TreeMemory> ProgramMemory(bool online, const std::string& tileUrl) {
    test::Desktop desktop;
    if (!desktop.Start(1920, 1080, false)) return std::nullopt;
    test::TempDir card;
    if (!test::RunProcess({LKV_DEMO_CARD_TOOL, card.path().string()}, {.output = test::Stream::Discard}).Succeeded())
        return std::nullopt;
    test::PlayerRun run(desktop);
    std::vector<std::string> environment;
    if (online) {
        environment.push_back("LKV_MAP_ONLINE=1");
        environment.push_back("LKV_MAP_TILE_URL=" + tileUrl);
        environment.push_back("QTWEBENGINE_CHROMIUM_FLAGS=--proxy-server=http://127.0.0.1:9");
    }
    if (!run.Start({card.path().string()}, environment)) return std::nullopt;
    const std::optional<test::TopLevel> frame = run.SetPasswordAndWaitForFrame();
    if (!frame) return std::nullopt;
    const QRect dockedMap(frame->geometry.x() + 716, frame->geometry.bottom() + 27, 278, 138);
    const QRect plot(frame->geometry.x() + 10, frame->geometry.bottom() + 29, 270, 108);
    // Four seconds into the first recording, when its path has been drawn;
    // online, with the tiles showing.
    const bool shown = test::WaitUntil(
        [&] {
            if (CursorPercent(desktop.x().Grab(plot)).value_or(0) < 40) return false;
            if (!online) return true;
            const QImage map = desktop.x().Grab(dockedMap);
            int tiles = 0;
            for (int y = 0; y < map.height(); y += 4)
                for (int x = 0; x < map.width(); x += 4) tiles += IsTile(map.pixel(x, y));
            return tiles > 200;
        },
        60s, 50ms);
    if (!shown) std::fprintf(stderr, "the map did not show\n");
    desktop.Focus(frame->window);
    desktop.Xdotool({"key", "space"});
    const TreeMemory memory = SettledMemory(pid_t(run.Pid()));
    run.Stop();
    return memory;
}

int RunProgram(int runs) {
    test::TileServerProcess tiles;
    if (!tiles.Start(LKV_TILE_SERVER_TOOL)) {
        std::fprintf(stderr, "the tile server does not start\n");
        return 1;
    }
    std::printf("program playing the demo card, paused (median PSS of %d runs each):\n", runs);
    for (const bool online : {true, false}) {
        std::vector<TreeMemory> results;
        for (int i = 0; i < runs; ++i)
            if (const std::optional<TreeMemory> m = ProgramMemory(online, tiles.Url())) results.push_back(*m);
        if (results.empty()) {
            std::fprintf(stderr, "no run succeeded\n");
            return 1;
        }
        std::sort(results.begin(), results.end(), [](const TreeMemory& a, const TreeMemory& b) {
            return a.self.pssMiB + a.browser.pssMiB < b.self.pssMiB + b.browser.pssMiB;
        });
        PrintTree(online ? "map online, path and tiles drawn" : "LKV_MAP_ONLINE=0, map covered",
                  results[results.size() / 2]);
    }
    std::printf("  tile requests answered: %zu\n", tiles.Requests().size());
    return 0;
}

}  // namespace
}  // namespace lkv::bench

int main(int argc, char** argv) {
    int runs = 3;
    bool pageOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--page") == 0)
            pageOnly = true;
    }
    if (pageOnly) return lkv::bench::RunPage(10);
    // The page part in a child of its own: its browser must not count for the program part.
    const lkv::test::ProcessResult page = lkv::test::RunProcess({argv[0], "--page"});
    if (!page.Succeeded()) return 1;
    return lkv::bench::RunProgram(runs);
}
