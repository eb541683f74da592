// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the trip of a catalogued recording and the G-sensor events of its
// recordings. Lengths and events are kept by path: a card's files do not
// change while it is open, and the trip is asked again at every row.

#include "TripMoments.h"

#include "media/DataDirStruct.h"

#include <map>
#include <optional>

namespace lkv {

class TripFinder {
  public:
    explicit TripFinder(double thresholdG) : thresholdG_(thresholdG) {}

    struct Found {
        std::vector<MomentRecording> trip;  // in time order
        std::size_t current = 0;
    };
    // None when the recording has no date in its name or no length.
    std::optional<Found> TripOf(const DataDirStruct& catalogue, const std::string& name);
    std::vector<double> EventsOf(const MomentRecording& recording);

    // A recording's GPS points and speed figures, as many as it states, and
    // its events (seconds); read from the file once.
    struct Side {
        std::vector<GpsTrackPoint> gps;
        std::vector<std::int32_t> speeds;
        std::vector<double> events;
    };
    const Side& SideOf(const MomentRecording& recording);

  private:
    std::optional<double> DurationOf(const std::filesystem::path& path);

    double thresholdG_;
    std::map<std::filesystem::path, std::optional<double>> durations_;
    std::map<std::filesystem::path, Side> sides_;
};

}  // namespace lkv
