// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"
#include "JsonWriter.h"

#include "media/RecordingMetadata.h"
#include "media/drive/GSensorEvents.h"
#include "media/drive/RecordingDuration.h"

#include <charconv>
#include <iostream>

namespace lkv::inspect {

namespace {

// Lists the G-sensor events of one recording as JSON. The samples come from the recording's
// metadata and the duration from a separate read; both must succeed, because FindGSensorEvents is
// given the two together with the threshold in g. Events are written in the order it returns them,
// and a recording without events gives an empty array and a normal exit.
std::optional<double> PositiveNumber(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Zero is refused along with negative numbers, and the negated comparison also refuses "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
    return value;
}

}  // namespace

int InspectEvents(Args args) {
    std::optional<std::filesystem::path> path;
    double threshold = kDefaultEventThresholdG;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--threshold") {
            // When "--threshold" is the last word, the bounds test yields nullopt without reading
            // args[i].
            const auto value = ++i < args.size() ? PositiveNumber(args[i]) : std::nullopt;
            if (!value) return UsageError("--threshold needs a positive number of g");
            threshold = *value;
        } else if (!path && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            return UsageError("events: unexpected argument '" + args[i] + "'");
        }
    }
    if (!path) return UsageError("events takes a PATH");

    RecordingMetadata metadata;
    const auto duration = ReadRecordingDuration(*path);
    if (!ReadRecordingMetadata(metadata, *path) || !duration) {
        std::cerr << "lkv-inspect: " << path->native() << " is not a readable recording\n";
        return kExitBadInput;
    }
    // The stored count is not relied on alone: a negative one becomes 0 and one above the number
    // of samples held is cut to that number. A count of 500 with 300 samples gives 300. first()
    // below requires a length within the span.
    const std::size_t samples =
        std::min<std::size_t>(std::max(metadata.gsensorCount, 0), metadata.gsensorSamples.size());
    const auto events =
        FindGSensorEvents(std::span(metadata.gsensorSamples).first(samples), *duration, threshold);

    JsonWriter json(std::cout);
    json.BeginObject().Key("events").BeginArray();
    for (const GSensorEvent& e : events) {
        json.BeginObject();
        json.Key("seconds").Decimal(e.seconds, 3);
        // Kept in a variable because the string_view on the next line points at it.
        const char axis = AxisLetter(e.axis);
        json.Key("axis").String(std::string_view(&axis, 1));
        json.Key("peakG").Decimal(e.peakG, 3);
        json.EndObject();
    }
    json.EndArray().EndObject();
    std::cout << '\n';
    return kExitOk;
}

}  // namespace lkv::inspect
