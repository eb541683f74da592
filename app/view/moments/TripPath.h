// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole trip's path on the map while one of its recordings plays: the
// stretch already played and the rest, each a line of the trip's real fixes
// outside the current recording, and their delivery to the map hosts. No
// widgets.

#include "TripMoments.h"

#include "media/RecordingMetadata.h"

#include <array>
#include <functional>
#include <span>
#include <string>

namespace lkv {

// Map page texts (TripLinesText) of the two stretches.
struct TripPathTexts {
    std::string played = "[]";
    std::string rest = "[]";
    bool operator==(const TripPathTexts&) const = default;
};

using TripFixesOf = std::function<std::span<const GpsTrackPoint>(const MomentRecording&)>;

// Each second of the trip once (the first recording in trip order that holds
// it speaks for it), filled seconds left out. The played line ends at the
// current recording's first real fix and the rest begins at its last, so the
// three lines meet. A trip of one recording has no other path.
TripPathTexts BuildTripPath(std::span<const MomentRecording> trip, std::size_t current, const TripFixesOf& fixesOf);

// Hands the wanted texts to each map host until that host takes them; the
// host itself puts them back when its page loads again.
class TripPathDelivery {
  public:
    static constexpr std::size_t kHosts = 2;
    using Send = std::function<bool(std::size_t host, const TripPathTexts& texts)>;

    // New texts go to every host; the same texts again change nothing.
    void Want(TripPathTexts texts);
    void Deliver(const Send& send);
    bool Pending(std::size_t host) const { return pending_[host]; }
    const TripPathTexts& wanted() const { return wanted_; }

  private:
    TripPathTexts wanted_;
    std::array<bool, kHosts> pending_{};
};

}  // namespace lkv
