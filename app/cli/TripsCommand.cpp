// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"
#include "EnglishStrings.h"
#include "JsonWriter.h"

#include "media/DataDirStruct.h"
#include "media/RecordingTime.h"
#include "media/drive/CatalogueTrips.h"

#include <iostream>

namespace lkv::inspect {

namespace {

// Lists the trips found in one folder as JSON. The catalogue wants a row sink and a message sink:
// NoRows drops the rows, and MessagesToStderr keeps messages off stdout so they cannot mix with
// the JSON. InspectTrips opens the folder, has TripsOfCatalogue group it into trips, then goes
// back to the catalogue for each recording's metadata to compute the trip's figures.
class NoRows final : public RecordingRowSink {
  public:
    void AppendRow(const RecordingRow&) override {}
    void RemoveAllRows() override {}
};

class MessagesToStderr final : public UserMessages {
  public:
    void ShowMessage(const std::string& text) override { std::cerr << "lkv-inspect: " << text << '\n'; }
};

}  // namespace

int InspectTrips(Args args) {
    if (args.size() != 1 || args[0].starts_with("--")) return UsageError("trips takes one FOLDER");
    const std::filesystem::path folder = args[0];
    std::error_code ec;
    // The error code overload makes an unreadable path count as no folder instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "lkv-inspect: " << folder.native() << " is not a readable folder\n";
        return kExitBadInput;
    }

    const EnglishKindTexts strings;
    MessagesToStderr messages;
    DataDirStruct catalogue(strings, messages);
    NoRows rows;
    catalogue.OpenFolder(folder, rows);
    const CatalogueTrips card = TripsOfCatalogue(catalogue);

    JsonWriter json(std::cout);
    json.BeginObject().Key("trips").BeginArray();
    for (const Trip& trip : card.trips) {
        std::vector<TripSideData> side;
        json.BeginObject().Key("recordings").BeginArray();
        for (const std::size_t i : trip.recordings) {
            json.String(card.recordings[i].path.native());
            const RecordingEntry* entry = catalogue.OpenForPlayback(card.names[i]);
            // The path is already printed, so a recording without an entry stays in the list but
            // adds nothing to the figures.
            if (!entry) continue;
            // The counts are clamped to 0 and the array size before they cut a span: -1 gives an
            // empty span, and 70 over 60 stored points gives 60. The spans borrow from the entry,
            // so it must stay in place until ComputeTripFigures has run.
            const RecordingMetadata& m = entry->metadata;
            side.push_back({card.recordings[i].startSeconds,
                            std::span(m.gpsPoints).first(std::min<std::size_t>(std::max(m.gpsCount, 0), m.gpsPoints.size())),
                            std::span(m.speedValues).first(std::min<std::size_t>(std::max(m.speedCount, 0), m.speedValues.size()))});
        }
        json.EndArray();
        const TripFigures figures = ComputeTripFigures(side);
        json.Key("start").String(IsoWallClock(trip.startSeconds));
        json.Key("seconds").Decimal(trip.seconds, 3);
        json.Key("distanceMetres").Decimal(figures.distanceMetres, 1);
        json.Key("maxSpeedKmh").Decimal(figures.maxSpeedKmh, 1);
        json.Key("movingSpeedKmh").Decimal(figures.movingSpeedKmh, 1);
        json.EndObject();
    }
    json.EndArray().EndObject();
    std::cout << '\n';
    return kExitOk;
}

}  // namespace lkv::inspect
