// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/PlaybackMapDelivery.h"

#include "map/MapScript.h"
#include "media/Coordinate.h"

namespace lkv {

// Hands one recording's path to two map hosts that become ready at different times. Begin builds
// the texts once and asks each page whether it is ready; ShowFix then asks again where needed,
// sends the path, and shows the position or the notice. The texts stay after a delivery, since the
// other host may still need them, until the next Begin or Clear.
void PlaybackMapDelivery::Begin(PlaybackDisplays& maps, std::span<const GpsTrackPoint> points) {
    DrivePathTexts texts = BuildDrivePath(points);
    pendingPath_ = std::move(texts.path);
    pendingMarkers_ = std::move(texts.markers);
    for (MapHost host : kMapHosts) {
        maps.SetMapFixCount(host, static_cast<int>(points.size()));
        states_[Index(host)] = FromReady(maps.CheckMapReady(host));
    }
}

void PlaybackMapDelivery::Clear(PlaybackDisplays& maps) {
    // Delivered, with empty texts, means that nothing waits: ShowFix neither asks these hosts nor
    // sends them a path.
    states_ = {HostState::kDelivered, HostState::kDelivered};
    pendingPath_.clear();
    pendingMarkers_.clear();
    for (MapHost host : kMapHosts) {
        maps.SetMapFixCount(host, 0);
        maps.ShowMapNotice(host, true);
    }
}

void PlaybackMapDelivery::ShowFix(PlaybackDisplays& maps, const GpsTrackPoint& fix) {
    std::array<bool, 2> readyThisTick{};
    for (MapHost host : kMapHosts) {
        HostState& state = states_[Index(host)];
        if (state == HostState::kNotReady) {
            // This tick only asks; the position follows on the next one.
            state = FromReady(maps.CheckMapReady(host));
            continue;
        }
        readyThisTick[Index(host)] = true;
        // A failed send leaves the host at kReady, so the next ShowFix tries again.
        if (state == HostState::kReady && maps.SendDrivePath(host, pendingPath_, pendingMarkers_))
            state = HostState::kDelivered;
    }
    const bool usable = IsUsableFix(fix);
    for (MapHost host : kMapHosts) {
        if (!readyThisTick[Index(host)]) continue;
        if (!usable)
            maps.ShowMapNotice(host, true);
        else if (maps.ShowMapPosition(host, fix))
            maps.ShowMapNotice(host, false);
    }
}

void PlaybackMapDelivery::ShowNoFix(PlaybackDisplays& maps) {
    for (MapHost host : kMapHosts) maps.ShowMapNotice(host, true);
}

}  // namespace lkv
