// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trips of an opened card: its catalogued recordings with a kind, their
// starts from the names and lengths from the files, grouped.

#include "Trips.h"

#include "media/DataDirStruct.h"

#include <string>
#include <vector>

namespace lkv {

struct CatalogueTrips {
    std::vector<std::string> names;  // catalogue names, parallel to recordings
    std::vector<TripRecording> recordings;
    std::vector<Trip> trips;
};

// A recording whose name gives no date, or whose file states no length,
// stands in no trip.
CatalogueTrips TripsOfCatalogue(const DataDirStruct& catalogue);

}  // namespace lkv
