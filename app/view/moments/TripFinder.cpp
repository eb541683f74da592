// SPDX-License-Identifier: GPL-3.0-or-later
#include "TripFinder.h"

#include "media/RecordingTime.h"
#include "media/drive/GSensorEvents.h"
#include "media/drive/RecordingDuration.h"
#include "media/drive/Trips.h"

namespace lkv {

// Turns the flat catalogue into trips: entries with a usable start and length go to GroupTrips,
// and the group that holds the asked name comes back with its times counted from the trip's start.
// Events, GPS points and speeds are read per recording by SideOf, which EventsOf shares. Lengths
// and side data are kept by path at the first request, and a failed read is kept as well, so that
// file is not tried again.
std::optional<double> TripFinder::DurationOf(const std::filesystem::path& path) {
    auto [at, added] = durations_.try_emplace(path);
    if (added) at->second = ReadRecordingDuration(path);
    return at->second;
}

std::optional<TripFinder::Found> TripFinder::TripOf(const DataDirStruct& catalogue, const std::string& name) {
    std::vector<std::string> names;
    std::vector<TripRecording> recordings;
    for (const auto& [entryName, entry] : catalogue.Entries()) {
        if (!entry.HasKind()) continue;
        const auto start =
            WallClockSeconds({entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second});
        const auto duration = DurationOf(entry.path);
        // Skipping comes before both pushes, so names and recordings stay the same length and an
        // index from GroupTrips fits either.
        if (!start || !duration) continue;
        names.push_back(entryName);
        // An entry counts as an event copy only when its Normal bit is missing, whatever other
        // bits it has.
        recordings.push_back({entry.path, *start, *duration, (entry.kindFlags & KindNormal) == 0});
    }
    for (const Trip& trip : GroupTrips(recordings)) {
        Found found;
        bool holdsIt = false;
        for (const std::size_t i : trip.recordings) {
            if (names[i] == name) {
                holdsIt = true;
                // The size before the push is the index this recording is about to get.
                found.current = found.trip.size();
            }
            found.trip.push_back({names[i], recordings[i].path, double(recordings[i].startSeconds - trip.startSeconds),
                                  recordings[i].durationSeconds, recordings[i].isEvent});
        }
        if (holdsIt) return found;
    }
    return std::nullopt;
}

std::vector<double> TripFinder::EventsOf(const MomentRecording& recording) { return SideOf(recording).events; }

const TripFinder::Side& TripFinder::SideOf(const MomentRecording& recording) {
    auto [at, added] = sides_.try_emplace(recording.path);
    if (added) {
        RecordingMetadata metadata;
        if (ReadRecordingMetadata(metadata, recording.path)) {
            // A stated count may be negative or exceed the buffer: -1 gives 0, and 500 for a
            // buffer of 300 gives 300.
            const auto used = [](std::int32_t count, std::size_t size) {
                return std::min<std::size_t>(std::max(count, 0), size);
            };
            const std::size_t samples = used(metadata.gsensorCount, metadata.gsensorSamples.size());
            for (const GSensorEvent& e : FindGSensorEvents(std::span(metadata.gsensorSamples).first(samples),
                                                           recording.durationSeconds, thresholdG_))
                at->second.events.push_back(e.seconds);
            metadata.gpsPoints.resize(used(metadata.gpsCount, metadata.gpsPoints.size()));
            metadata.speedValues.resize(used(metadata.speedCount, metadata.speedValues.size()));
            at->second.gps = std::move(metadata.gpsPoints);
            at->second.speeds = std::move(metadata.speedValues);
        }
    }
    // Map nodes stay put, so this reference stays valid when other recordings are added later.
    return at->second;
}

}  // namespace lkv
