// Time of one accident report: from a cold start (the office is started and
// ended for the report, as the player does), and with the office already
// running. The peer is the office's own one-shot conversion of the form
// ("soffice --headless --convert-to xls"), the least any office-based writer
// pays from cold.
//
// usage: bench_report [cold runs=3] [warm runs=10]

#include "tools/report/AccidentReport.h"
#include "tools/report/EngineLoader.h"
#include "tools/report/ReportPictureFile.h"

#include "tests/support/Process.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class NoAddress final : public lkv::AddressLookup {
  public:
    lkv::AddressAnswer Find(const std::filesystem::path&, const lkv::GpsTrackPoint&) override {
        return {true, "東京都千代田区丸の内1丁目付近"};
    }
};

struct Figures {
    double median = 0, best = 0;
};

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
    return {ms[ms.size() / 2], ms.front()};
}

bool Convert(const std::filesystem::path& form, const std::filesystem::path& out,
             const std::filesystem::path& profile) {
    const std::vector<std::string> words = {"/usr/bin/soffice", "-env:UserInstallation=file://" + profile.string(),
                                            "--headless",       "--convert-to",
                                            "xls:MS Excel 97",  "--outdir",
                                            out.string(),       form.string()};
    return lkv::test::RunProcess(words, {.output = lkv::test::Stream::Discard, .errors = lkv::test::Stream::Discard})
        .Succeeded();
}

}  // namespace

int main(int argc, char** argv) {
    const int coldRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int warmRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const std::filesystem::path bin = lkv::DefaultEnginePlugin().parent_path();
    char pattern[] = "/tmp/lkv-bench-report-XXXXXX";
    const std::filesystem::path work = mkdtemp(pattern);

    NoAddress address;
    lkv::ReportRequest request;
    request.recordingName = "N160525-133012fn.mp4";
    request.fix = lkv::GpsTrackPoint{'A', 1, 0, 'N', 'E', 35, 681236, 139, 767125, 0};
    request.picture = lkv::GreyPicture();
    request.now = lkv::LocalNow();
    request.programFolder = bin;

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

    std::string why;
    std::unique_ptr<lkv::SpreadsheetEngine> engine = lkv::LoadSpreadsheetEngine(lkv::DefaultEnginePlugin(), why);
    lkv::EngineError error;
    lkv::OfficeOptions options;
    options.profileParent = work;
    if (!engine || !engine->Start(options, error)) {
        std::fprintf(stderr, "bench_report: no office: %s%s\n", why.c_str(), error.description.c_str());
        return 1;
    }
    const Figures warm = Measure(warmRuns, [&](int i) {
        lkv::ReportContext context;
        context.address = &address;
        context.automation.borrowed = engine.get();
        request.target = work / ("warm" + std::to_string(i) + ".xls");
        return lkv::WriteAccidentReport(request, context).Saved();
    });
    engine->Quit(error);
    std::filesystem::remove_all(work);

    std::printf("%-44s %10s %10s\n", "accident report", "median ms", "best ms");
    std::printf("%-44s %10.0f %10.0f\n", "peer: soffice --convert-to xls (cold)", peer.median, peer.best);
    std::printf("%-44s %10.0f %10.0f\n", "report, cold start (office started + ended)", cold.median, cold.best);
    std::printf("%-44s %10.0f %10.0f\n", "report, office already running", warm.median, warm.best);
    std::printf("ratio cold report / peer: %.2f; warm / cold: %.3f\n", cold.median / peer.median,
                warm.median / cold.median);
    return 0;
}
