// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handing the open recording's drive path to both map hosts. Each host keeps
// its own state: a host whose page is not ready yet (the hidden enlarged map,
// say) still gets the path once it is, whatever the other host did.

#include <array>
#include <span>
#include <string>

#include "app/view/playback/PlaybackPorts.h"

namespace lkv {

class PlaybackMapDelivery {
  public:
    enum class HostState { kNotReady = -1, kDelivered = 0, kReady = 1 };

    // A recording with fixes opens: the texts wait for the pages.
    void Begin(PlaybackDisplays& maps, std::span<const GpsTrackPoint> points);
    // A recording without fixes opens, or playback stops.
    void Clear(PlaybackDisplays& maps);

    // On a tick whose fix changed: ready checks, path delivery, then the fix
    // (or the notice) on every host that was ready at the start of the tick.
    void ShowFix(PlaybackDisplays& maps, const GpsTrackPoint& fix);
    // No usable fix this second: the notice on both maps.
    static void ShowNoFix(PlaybackDisplays& maps);

    HostState State(MapHost host) const { return states_[Index(host)]; }
    const std::string& PendingPath() const { return pendingPath_; }
    const std::string& PendingMarkers() const { return pendingMarkers_; }

  private:
    static std::size_t Index(MapHost host) { return static_cast<std::size_t>(host); }
    static HostState FromReady(int ready) { return ready == 1 ? HostState::kReady : HostState::kNotReady; }

    std::array<HostState, 2> states_{HostState::kDelivered, HostState::kDelivered};
    std::string pendingPath_;
    std::string pendingMarkers_;
};

}  // namespace lkv
