/*
 * Feeds the map hosts from one stored copy of the recording. OpenRecording copies the fixes,
 * resets each host and builds the script texts; Tick then moves from waiting to delivering and
 * indexes into that copy. RunOnAll broadcasts the covering notice, while positions go host by
 * host, because each host answers for itself.
 */
#include "map/MapDelivery.h"

#include "map/MapDlg.h"
#include "media/Coordinate.h"

namespace lkv {

void MapDelivery::RunOnAll(const char* statement) {
    for (MapDlg* host : hosts_)
        if (host) host->ExecuteScript(statement);
}

void MapDelivery::OpenRecording(std::span<const GpsTrackPoint> fixes, int sliderMaximum) {
    fixes_.assign(fixes.begin(), fixes.end());
    const int count = static_cast<int>(fixes_.size());
    // Hosts get the new count and slider range even when there are no fixes, so a later marker
    // click is not scaled with the previous recording's numbers.
    for (MapDlg* host : hosts_) {
        if (!host) continue;
        host->SetFixCount(count);
        host->SetSliderMaximum(sliderMaximum);
        host->ForgetDelivery();
    }
    if (fixes_.empty()) {
        texts_ = {};
        state_ = State::NothingToShow;
        RunOnAll(kShowNoticeTrue);
        return;
    }
    texts_ = BuildDrivePath(fixes_);
    state_ = State::WaitingForPage;
    if (!hosts_.empty() && hosts_.front() && hosts_.front()->CheckPageReady() == 1) state_ = State::Delivering;
}

void MapDelivery::Tick(int fixIndex) {
    if (state_ == State::NothingToShow || fixIndex < 0 || fixIndex >= static_cast<int>(fixes_.size())) return;
    if (state_ == State::WaitingForPage) {
        if (hosts_.front() && hosts_.front()->CheckPageReady() == 1) state_ = State::Delivering;
        // The tick that finds the page ready shows nothing yet; the path and position go out from
        // the following tick.
        return;
    }
    for (MapDlg* host : hosts_)
        if (host && !host->delivered()) host->SendDrivePath(texts_.path, texts_.markers);
    const GpsTrackPoint& fix = fixes_[static_cast<std::size_t>(fixIndex)];
    if (!IsUsableFix(fix)) {
        RunOnAll(kShowNoticeTrue);
        return;
    }
    for (MapDlg* host : hosts_)
        if (host && host->ShowPosition(fix)) host->ExecuteScript(kShowNoticeFalse);
}

void MapDelivery::Stop() { RunOnAll(kShowNoticeTrue); }

}  // namespace lkv
