// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueTrips.h"

#include "RecordingDuration.h"

#include "media/RecordingTime.h"

namespace lkv {

// Turns the catalogue's entries with a kind into recordings with start and length, then groups
// them into trips. Each name is pushed together with its recording, so one index serves both
// lists.
CatalogueTrips TripsOfCatalogue(const DataDirStruct& catalogue) {
    CatalogueTrips result;
    for (const auto& [name, entry] : catalogue.Entries()) {
        if (!entry.HasKind()) continue;
        const NameTime time{entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second};
        const auto start = WallClockSeconds(time);
        const auto duration = ReadRecordingDuration(entry.path);
        if (!start || !duration) continue;
        result.names.push_back(name);
        // The last field is true for an entry without the KindNormal flag.
        result.recordings.push_back({entry.path, *start, *duration, (entry.kindFlags & KindNormal) == 0});
    }
    result.trips = GroupTrips(result.recordings);
    return result;
}

}  // namespace lkv
