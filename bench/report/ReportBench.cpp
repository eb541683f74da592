// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one accident report: from a cold start (the office is started and
// ended for the report, as the player does), and with the office already
// running. The peer is the office's own one-shot conversion of the form
// ("soffice --headless --convert-to xls"), the least any office-based writer
// pays from cold. The command's rows time what the player does from the
// button to the saved file: the picture rendered from a window of the
// player's size and its three panels (offscreen), the writer on its worker
// thread, the result back on the GUI thread; only the save dialog is
// answered at once.
//
// usage: bench_report [cold runs=3] [warm runs=10]

#include "app/view/report/ReportCommand.h"
#include "app/view/report/ReportWidgets.h"
#include "tools/report/AccidentReport.h"
#include "tools/report/EngineLoader.h"
#include "tools/report/ReportPictureFile.h"

#include "tests/support/Process.h"
#include "tools/report/desktop/ReportShot.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Answers at once with the same fixed text for whatever folder and point it is given, so the
// timings hold no real address lookup. Main keeps one instance and lends it by pointer to each
// report context.
class NoAddress final : public lkv::AddressLookup {
  public:
    lkv::AddressAnswer Find(const std::filesystem::path&, const lkv::GpsTrackPoint&) override {
        return {true, "東京都千代田区丸の内1丁目付近"};
    }
};

// Both in milliseconds of wall time.
struct Figures {
    double median = 0, best = 0;
};

// Calls once with 0 to runs - 1 and times the whole call, so path building and context setup
// inside the lambda count too. The runs must be at least 1, because the result indexes into the
// list; main clamps its counts for this. A failed run ends the process rather than leaving a
// figure drawn from fewer runs.
Figures Measure(int runs, const std::function<bool(int)>& once) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (!once(i)) {
            std::fprintf(stderr, "bench_report: run %d failed\n", i);
            std::exit(1);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Sorted, so the front is the best run. With an even count the median is the upper of the
    // middle two: 10 runs take index 5, the sixth fastest; 3 runs take index 1.
    return {ms[ms.size() / 2], ms.front()};
}

// Blocks until soffice ends and reports whether it succeeded. The caller passes a new profile
// folder for each run: soffice started on a profile already in use hands its work to the running
// instance, and a reused profile would spare it the first-time setup.
bool Convert(const std::filesystem::path& form, const std::filesystem::path& out,
             const std::filesystem::path& profile) {
    const std::vector<std::string> words = {"/usr/bin/soffice", "-env:UserInstallation=file://" + profile.string(),
                                            "--headless",       "--convert-to",
                                            "xls:MS Excel 97",  "--outdir",
                                            out.string(),       form.string()};
    return lkv::test::RunProcess(words, {.output = lkv::test::Stream::Discard, .errors = lkv::test::Stream::Discard})
        .Succeeded();
}

// A window of the player's first size with a few children, and three docked
// panels below it, shown offscreen.
struct PlayerWindows {
    QWidget window;
    // Top-level widgets without a parent, so they are owned here; the coloured children belong to
    // window and are deleted with it.
    std::vector<std::unique_ptr<QWidget>> panels;

    PlayerWindows() {
        window.setGeometry(100, 50, 1000, 698);
        // Two rows of six. Child 7, for example, is column 1 of row 1: x = 10 + 160 = 170, y = 40
        // + 300 = 340. The hues run from 0 to 330 in steps of 30, so no two children look alike.
        for (int i = 0; i < 12; ++i) {
            auto* child = new QWidget(&window);
            // Without this a plain child widget leaves its background unpainted and the palette
            // colour below would not show.
            child->setAutoFillBackground(true);
            QPalette palette = child->palette();
            palette.setColor(QPalette::Window, QColor::fromHsv(i * 30, 200, 200));
            child->setPalette(palette);
            child->setGeometry(10 + (i % 6) * 160, 40 + (i / 6) * 300, 150, 280);
        }
        // The widths add up to the window's 1000, and y = 748 is the window's 50 + 698, so the
        // panels sit edge to edge right under it, at x = 100, 390 and 810.
        const int widths[3] = {290, 420, 290};
        int x = 100;
        for (int width : widths) {
            auto panel = std::make_unique<QWidget>();
            panel->setGeometry(x, 748, width, 170);
            panel->show();
            x += width;
            panels.push_back(std::move(panel));
        }
        // Shown after the children are made, which makes them visible along with it; a child added
        // to a visible window needs its own show().
        window.show();
    }
    std::array<QWidget*, 3> Panels() const { return {panels[0].get(), panels[1].get(), panels[2].get()}; }
};

// The report command as the player runs it, with the dialog answered by
// target and the writer given an office to borrow (or none: started cold).
bool RunCommand(PlayerWindows& windows, lkv::ReportWorker& worker, const lkv::ReportRequest& base,
                const std::filesystem::path& target, lkv::SpreadsheetEngine* office,
                const std::filesystem::path& profiles, lkv::AddressLookup& address) {
    // The steps below capture this and the loop by reference, from the worker's closure as well.
    // That holds because the function stays in loop.exec() while the report is being written.
    bool saved = false;
    QEventLoop loop;
    lkv::ReportCommandSteps steps;
    steps.hasRecording = [] { return true; };
    steps.showNoRecording = [] {};
    steps.leaveFullScreen = [] {};
    steps.pause = [] {};
    steps.capture = [&] {
        return lkv::ReportPictureFromImage(lkv::RenderReportShot(&windows.window, windows.Panels()));
    };
    steps.chooseTarget = [&] { return std::optional<std::filesystem::path>(target); };
    // Works on a copy of base, so runs share nothing but its constant fields. Picture and time are
    // replaced here, making the rendered picture and a fresh clock reading part of each command
    // run.
    steps.request = [&](std::filesystem::path chosen, lkv::ReportPicture picture) {
        lkv::ReportRequest request = base;
        request.target = std::move(chosen);
        request.picture = std::move(picture);
        request.now = lkv::LocalNow();
        return request;
    };
    // The command ends when the window is usable again.
    steps.setBusy = [&](bool busy) {
        windows.window.setEnabled(!busy);
        // Queued, because a quit() that comes before exec() is lost and the loop would then never
        // end. It also lets the code that called setBusy finish before the loop stops.
        if (!busy) QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    steps.write = [&](lkv::ReportRequest request, std::function<void(const lkv::ReportResult&)> done) {
        // The request is moved into the closure, which outlives this step's call; address, office
        // and profiles stay references to RunCommand's arguments.
        worker.Start(
            [&, request = std::move(request)](std::stop_token stop) {
                lkv::ReportContext context;
                context.address = &address;
                // Null in the cold rows, the already started engine in the warm ones.
                context.automation.borrowed = office;
                context.automation.office.profileParent = profiles;
                context.automation.office.stop = stop;
                return lkv::WriteAccidentReport(request, context);
            },
            std::move(done));
    };
    steps.showMessage = [](const std::string& text) { std::fprintf(stderr, "bench_report: %s\n", text.c_str()); };
    // The one place that sets saved, so a run counts as good only if the command gets as far as
    // opening the file.
    steps.openSaved = [&](const std::filesystem::path&) {
        saved = true;
        return true;
    };
    steps.confirmSaved = [](const std::filesystem::path&, bool) {};
    steps.showProblem = [](const lkv::ReportProblem& problem, const std::filesystem::path& target) {
        std::fprintf(stderr, "bench_report: not saved (text %u, error %d): %s\n", unsigned(problem.text),
                     problem.error, target.c_str());
    };
    // With any other answer no write is under way to end the loop, so it must not be entered.
    if (lkv::RunReportCommand(steps) != lkv::ReportCommandStart::Writing) return false;
    loop.exec();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform when constructed. A platform set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and becomes 1 run.
    const int coldRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int warmRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const std::filesystem::path bin = lkv::DefaultEnginePlugin().parent_path();
    char pattern[] = "/tmp/lkv-bench-report-XXXXXX";
    // mkdtemp writes the unique ending into pattern, hence the writable array. Reports, profiles
    // and the peer's output all go below this folder.
    const std::filesystem::path work = mkdtemp(pattern);

    NoAddress address;
    // Shared by all rows. The direct rows change only target and keep this grey picture and time,
    // so they leave out the rendering that the command rows include.
    lkv::ReportRequest request;
    request.recordingName = "N160525-133012fn.mp4";
    request.fix = lkv::GpsTrackPoint{'A', 1, 0, 'N', 'E', 35, 681236, 139, 767125, 0, {}};
    request.picture = lkv::GreyPicture();
    request.now = lkv::LocalNow();
    request.programFolder = bin;

    // The very first start reads the office from disk; later ones find it cached.
    const Figures first = Measure(1, [&](int) {
        lkv::ReportContext context;
        context.address = &address;
        context.automation.office.profileParent = work;
        request.target = work / "first.xls";
        return lkv::WriteAccidentReport(request, context).Saved();
    });
    // Placed after the first report so that the peer, too, finds the office's files cached and
    // compares fairly with the cold row.
    const Figures peer = Measure(coldRuns, [&](int i) {
        return Convert(bin / "Report.src", work / ("peer" + std::to_string(i)),
                       work / ("peer-profile" + std::to_string(i)));
    });

    const Figures cold = Measure(coldRuns, [&](int i) {
        lkv::ReportContext context;
        context.address = &address;
        context.automation.office.profileParent = work;
        request.target = work / ("cold" + std::to_string(i) + ".xls");
        return lkv::WriteAccidentReport(request, context).Saved();
    });

    // Built once, outside the timed calls, so creating the widgets is not part of a command's
    // time.
    PlayerWindows windows;
    lkv::ReportWorker worker;
    const Figures commandCold = Measure(coldRuns, [&](int i) {
        return RunCommand(windows, worker, request, work / ("command-cold" + std::to_string(i) + ".xls"), nullptr, work,
                          address);
    });

    std::string why;
    std::unique_ptr<lkv::SpreadsheetEngine> engine = lkv::LoadSpreadsheetEngine(lkv::DefaultEnginePlugin(), why);
    lkv::EngineError error;
    lkv::OfficeOptions options;
    options.profileParent = work;
    // Started before the warm rows, which keeps the start out of their figures. The message prints
    // both texts, since loading fills why and starting fills error.
    if (!engine || !engine->Start(options, error)) {
        std::fprintf(stderr, "bench_report: no office: %s%s\n", why.c_str(), error.description.c_str());
        return 1;
    }
    const Figures warm = Measure(warmRuns, [&](int i) {
        lkv::ReportContext context;
        context.address = &address;
        // Only lent: engine stays the owner, and the same running office serves this row and the
        // next, one report at a time.
        context.automation.borrowed = engine.get();
        request.target = work / ("warm" + std::to_string(i) + ".xls");
        return lkv::WriteAccidentReport(request, context).Saved();
    });
    const Figures commandWarm = Measure(warmRuns, [&](int i) {
        return RunCommand(windows, worker, request, work / ("command-warm" + std::to_string(i) + ".xls"), engine.get(),
                          work, address);
    });
    // The office must end before the folder goes, since its profile lies below it.
    engine->Quit(error);
    std::filesystem::remove_all(work);

    std::printf("%-44s %10s %10s\n", "accident report", "median ms", "best ms");
    std::printf("%-44s %10.0f %10.0f\n", "peer: soffice --convert-to xls (cold)", peer.median, peer.best);
    // A single run has no separate best, so that column stays blank.
    std::printf("%-44s %10.0f %10s\n", "report, first run of this process", first.median, "");
    std::printf("%-44s %10.0f %10.0f\n", "report, cold start (office started + ended)", cold.median, cold.best);
    std::printf("%-44s %10.0f %10.0f\n", "report, office already running", warm.median, warm.best);
    std::printf("%-44s %10.0f %10.0f\n", "button to saved file, cold start", commandCold.median, commandCold.best);
    std::printf("%-44s %10.0f %10.0f\n", "button to saved file, office already running", commandWarm.median,
                commandWarm.best);
    // Taken from the medians. A cold median of 1500 ms against a peer of 2000 ms prints 0.75;
    // below 1 the report is the faster.
    std::printf("ratio cold report / peer: %.2f; warm / cold: %.3f\n", cold.median / peer.median,
                warm.median / cold.median);
    return 0;
}
