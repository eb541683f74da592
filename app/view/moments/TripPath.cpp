// SPDX-License-Identifier: GPL-3.0-or-later
#include "TripPath.h"

#include "map/MapScript.h"
#include "media/Coordinate.h"

#include <cmath>
#include <map>
#include <vector>

namespace lkv {

namespace {

// Builds the two map lines around the playing recording and sees that the map hosts get them.
// BuildTripPath lays the other recordings' fixes on trip seconds, splits them at the playing
// recording's start and ties both lines to its own path. TripPathDelivery holds the newest texts
// with a pending flag for each host.
std::vector<GpsTrackPoint> RealFixes(std::span<const GpsTrackPoint> fixes) {
    std::vector<GpsTrackPoint> real;
    for (const GpsTrackPoint& fix : fixes)
        if (IsRealFix(fix)) real.push_back(fix);
    return real;
}

}  // namespace

TripPathTexts BuildTripPath(std::span<const MomentRecording> trip, std::size_t current, const TripFixesOf& fixesOf) {
    if (trip.size() < 2 || current >= trip.size()) return {};
    const MomentRecording& playing = trip[current];
    const double playingStart = playing.startSeconds;
    const double playingEnd = playing.startSeconds + playing.durationSeconds;

    // Trip second -> fix; the current recording's own seconds are its path.
    std::map<long long, GpsTrackPoint> seconds;
    for (std::size_t r = 0; r < trip.size(); ++r) {
        if (r == current) continue;
        const std::span<const GpsTrackPoint> fixes = fixesOf(trip[r]);
        for (std::size_t i = 0; i < fixes.size(); ++i) {
            if (!IsRealFix(fixes[i])) continue;
            // The index of a fix counts as its second, so fixes that are not real must be skipped
            // in place, not removed beforehand.
            const double at = trip[r].startSeconds + double(i);
            if (at >= playingStart && at < playingEnd) continue;
            // Keeps the fix already there, which is how the earlier recording wins a shared
            // second.
            seconds.try_emplace(std::llround(at), fixes[i]);
        }
    }
    std::vector<GpsTrackPoint> played, rest;
    // The map runs in ascending seconds, so both lines come out in time order.
    for (const auto& [at, fix] : seconds) (double(at) < playingStart ? played : rest).push_back(fix);

    const std::vector<GpsTrackPoint> own = RealFixes(fixesOf(playing));
    if (!own.empty()) {
        // An empty stretch stays empty; the joining point alone would make no line.
        if (!played.empty()) played.push_back(own.front());
        if (!rest.empty()) rest.insert(rest.begin(), own.back());
    }
    TripPathTexts texts;
    texts.played = TripLinesText(std::span(&played, 1));
    texts.rest = TripLinesText(std::span(&rest, 1));
    return texts;
}

void TripPathDelivery::Want(TripPathTexts texts) {
    // A first path equal to the default empty texts marks no host as pending either.
    if (texts == wanted_) return;
    wanted_ = std::move(texts);
    pending_.fill(true);
}

void TripPathDelivery::Deliver(const Send& send) {
    // A host that refuses stays pending and is offered the texts again at the next call.
    for (std::size_t host = 0; host < kHosts; ++host)
        if (pending_[host] && send(host, wanted_)) pending_[host] = false;
}

}  // namespace lkv
