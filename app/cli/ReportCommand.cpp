// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-inspect report RECORDING SECOND OUT.xls [--picture PNG]: writes the
// accident report for a recording at one second, as the player would, with
// the form and address database beside this program.

#include "Commands.h"
#include "JsonWriter.h"
#include "media/Coordinate.h"
#include "media/RecordingMetadata.h"
#include "platform/install/ShippedFiles.h"
#include "tools/report/AccidentReport.h"
#include "tools/report/ReportPictureFile.h"
#include "tools/report/StopOnSignals.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <system_error>

namespace lkv::inspect {

namespace {

std::filesystem::path ProgramFolder() { return ShippedFilesFolder(); }

}  // namespace

int InspectReport(Args args) {
    std::vector<std::string> positional;
    std::optional<std::string> picturePath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--picture") {
            if (i + 1 >= args.size()) return UsageError("--picture needs a PNG file");
            picturePath = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) return UsageError("report needs RECORDING SECOND OUT.xls");
    long long second = -1;
    const std::string& secondText = positional[1];
    const auto parsed = std::from_chars(secondText.data(), secondText.data() + secondText.size(), second);
    if (parsed.ec != std::errc() || parsed.ptr != secondText.data() + secondText.size() || second < 0)
        return UsageError("SECOND must be a whole number of seconds, 0 or more");

    const std::filesystem::path recording = positional[0];
    RecordingMetadata metadata;
    OpenFailure failure = OpenFailure::None;
    if (!ReadRecordingMetadata(metadata, recording, &failure)) {
        std::cerr << "lkv-inspect: " << recording.string()
                  << (failure == OpenFailure::None ? " is not a recording\n" : " cannot be opened\n");
        return kExitBadInput;
    }

    ReportRequest request;
    request.target = positional[2];
    request.recordingName = recording.filename().string();
    const std::size_t fixes =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(metadata.gpsCount, 0)), metadata.gpsPoints.size());
    if (static_cast<unsigned long long>(second) < fixes)
        request.fix = metadata.gpsPoints[static_cast<std::size_t>(second)];
    if (picturePath) {
        std::string why;
        if (!ReadPngPicture(*picturePath, request.picture, why)) {
            std::cerr << "lkv-inspect: " << why << '\n';
            return kExitBadInput;
        }
    } else {
        request.picture = GreyPicture();
    }
    request.now = LocalNow();
    request.programFolder = ProgramFolder();

    const std::unique_ptr<AddressLookup> address = MakePlacefindLookup();
    ReportContext context;
    context.address = address.get();
    // SIGTERM, SIGINT or SIGHUP ends the office; the report then fails and
    // cleans up as after a lost office, and the command ends as the signal asks.
    StopOnSignals signals;
    context.automation.office.stop = signals.Token();
    const ReportResult result = WriteAccidentReport(request, context);
    const int stopSignal = signals.Received();

    JsonWriter json(std::cout);
    json.BeginObject();
    json.Key("outcome").String(stopSignal != 0 && !result.Saved() ? "interrupted" : ReportOutcomeName(result.outcome));
    json.Key("output").String(request.target.string());
    json.Key("fix");
    if (request.fix) {
        json.BeginObject();
        // A position outside the globe is no coordinate, whatever the sentence said.
        const bool usable = HasUsablePosition(*request.fix);
        json.Key("valid").Bool(IsUsableFix(*request.fix));
        json.Key("latitude");
        if (usable)
            json.String(LatitudeText(*request.fix));
        else
            json.Null();
        json.Key("longitude");
        if (usable)
            json.String(LongitudeText(*request.fix));
        else
            json.Null();
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("addressLookup").Bool(address != nullptr);
    json.Key("messages").BeginArray();
    for (const std::string& m : result.messages) json.String(m);
    json.EndArray();
    json.EndObject();
    std::cout << '\n';
    if (stopSignal != 0) return 128 + stopSignal;  // as a shell reports a command a signal ended
    return result.Saved() ? kExitOk : kExitBadInput;
}

}  // namespace lkv::inspect
