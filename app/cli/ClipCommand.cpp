// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"
#include "JsonWriter.h"

#include "media/DataDirStruct.h"
#include "media/RecordingTime.h"
#include "media/drive/RecordingDuration.h"
#include "tools/clip/ClipSave.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <iostream>

namespace lkv::inspect {

namespace {

// Saves a stretch of one or more recordings as a single clip and reports the result as JSON. Each
// recording's duration is read from the file and its start time, where there is one, from its
// name; together these place the recordings on one time line that begins at 0 with the first of
// them. The from and to seconds are passed on beside that time line in a ClipRequest, and SaveClip
// does the work. A recording that cannot be read ends the command before anything is saved.
std::optional<double> Seconds(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value >= 0) so that "nan", which from_chars accepts, is refused too; value < 0
    // would let it through.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> StartFromName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const auto time = ParseRecordingNameTime(std::u32string(name.begin(), name.end()));
    return time ? WallClockSeconds(*time) : std::nullopt;
}

}  // namespace

int InspectClip(Args args) {
    std::vector<std::filesystem::path> recordings;
    std::optional<double> from, to;
    std::optional<std::filesystem::path> out;
    bool burnIn = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--from" || a == "--to") {
            // The index moves to the value, while a still refers to the option word and serves the
            // message and the choice below. A missing value and an unreadable one both end as
            // nullopt.
            const auto value = ++i < args.size() ? Seconds(args[i]) : std::nullopt;
            if (!value) return UsageError(a + " needs a number of seconds");
            (a == "--from" ? from : to) = value;
        } else if (a == "--burn-in") {
            burnIn = true;
        } else if (a == "--out") {
            if (++i == args.size()) return UsageError("--out needs a file");
            out = args[i];
        } else if (!a.starts_with("--")) {
            recordings.emplace_back(a);
        } else {
            return UsageError("clip: unexpected argument '" + a + "'");
        }
    }
    // The check for an empty list also guards timed.front() further down.
    if (recordings.empty() || !from || !to || !out) return UsageError("clip takes RECORDING... --from S --to S --out OUT.mp4");
    // Equal times are refused as well, since the clip would have no length.
    if (*to <= *from) return UsageError("clip: --to must lie after --from");

    // Joined in time order: by the names' start times where they have them.
    struct Timed {
        std::filesystem::path path;
        std::optional<std::int64_t> start;
        double duration;
    };
    std::vector<Timed> timed;
    for (const auto& path : recordings) {
        const auto duration = ReadRecordingDuration(path);
        if (!duration) {
            std::cerr << "lkv-inspect: " << path.native() << " is not a readable recording\n";
            return kExitBadInput;
        }
        timed.push_back({path, StartFromName(path), *duration});
    }
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        return a.start && b.start && *a.start < *b.start;
    });
    ClipRequest request{.fromSeconds = *from, .toSeconds = *to, .out = *out, .burnIn = burnIn,
                        .firstSourceClock = timed.front().start};
    double next = 0;
    for (const Timed& t : timed) {
        // With start times 1000 and 1090 and a first duration of 60, the second recording starts
        // at 90 and the gap of 30 seconds is kept. If either time is missing, it starts at 60,
        // where the one before it ends.
        const double start = t.start && timed.front().start ? double(*t.start - *timed.front().start) : next;
        request.sources.push_back({t.path, start, t.duration});
        next = start + t.duration;
    }

    // The burned-in text needs fonts, which need an application object.
    if (burnIn && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are declared before app and
    // outlive it.
    int argc = 1;
    char name[] = "lkv-inspect";
    char* argv[] = {name, nullptr};
    std::optional<QGuiApplication> app;
    if (burnIn) app.emplace(argc, argv);
    av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics are not the inspector's output
    const ClipSaveResult result = SaveClip(request);
    if (result.status != ClipSaveStatus::kSaved) {
        std::cerr << "lkv-inspect: clip not saved: " << result.error << '\n';
        return kExitBadInput;
    }
    JsonWriter json(std::cout);
    json.BeginObject();
    json.Key("out").String(out->native());
    // The start and length come from the result, not from the request.
    json.Key("startSeconds").Decimal(result.startSeconds, 3);
    json.Key("seconds").Decimal(result.seconds, 3);
    json.Key("gpx").Bool(result.gpxWritten);
    json.EndObject();
    std::cout << '\n';
    return kExitOk;
}

}  // namespace lkv::inspect
