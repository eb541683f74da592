// SPDX-License-Identifier: GPL-3.0-or-later
#include "TripMoments.h"

#include <algorithm>
#include <cmath>

namespace lkv {

namespace {

// The same jolt seen in a normal recording and its event copy.
constexpr double kSameEventSeconds = 1.5;
// A jump skips events this close to where it starts, so that pressing again
// goes on to the next one.
constexpr double kPassedSeconds = 0.5;

}  // namespace

// Keeps the events of a whole trip on one time axis, so that jumps, marks and clips can cross from
// one recording to the next. Follow supplies the recordings and rebuilds the event list; the marks
// and the last jump survive it as long as the trip's first path stays the same. Positions come in
// as seconds within the current recording, become trip time through TripTime, and leave as a
// recording's name and the seconds within it.
void TripMoments::Follow(std::vector<MomentRecording> trip, std::size_t current, const EventsOf& eventsOf) {
    const bool sameTrip = !trip_.empty() && !trip.empty() && trip_.front().path == trip.front().path;
    trip_ = std::move(trip);
    // An index past the end falls to the last recording; the empty case is apart because size() -
    // 1 would wrap around.
    current_ = std::min(current, trip_.empty() ? 0 : trip_.size() - 1);
    if (!sameTrip) {
        in_.reset();
        out_.reset();
        lastJump_.reset();
    }
    events_.clear();
    for (std::size_t i = 0; i < trip_.size(); ++i) {
        if (!eventsOf) break;
        for (const double s : eventsOf(trip_[i])) events_.push_back({trip_[i].startSeconds + s, i});
    }
    std::stable_sort(events_.begin(), events_.end(), [this](const TripEvent& a, const TripEvent& b) {
        if (std::fabs(a.at - b.at) >= kSameEventSeconds) return a.at < b.at;
        return !trip_[a.recording].isEvent && trip_[b.recording].isEvent;  // the normal recording's first
    });
    std::vector<TripEvent> once;
    // Each event is measured from the last one kept, not from its neighbour: 10.0, 11.0 and 12.0
    // leave 10.0 and 12.0.
    for (const TripEvent& e : events_)
        if (once.empty() || std::fabs(e.at - once.back().at) >= kSameEventSeconds) once.push_back(e);
    events_ = std::move(once);
}

void TripMoments::Clear() {
    trip_.clear();
    events_.clear();
    current_ = 0;
    in_.reset();
    out_.reset();
    lastJump_.reset();
}

std::optional<MomentTarget> TripMoments::TargetBefore(const TripEvent& event) const {
    // The lead may reach into the recording before: an event at 61 in a recording that starts at
    // 60 gives 59, which a normal recording from 0 to 60 holds.
    const double target = event.at - kLeadSeconds;
    // A normal recording that holds the moment before the event, else the
    // event's own recording from its start.
    for (const MomentRecording& r : trip_) {
        if (r.isEvent) continue;
        // The end is exclusive, so a moment on the seam of two recordings belongs to the later
        // one.
        if (target >= r.startSeconds && target < r.startSeconds + r.durationSeconds)
            return MomentTarget{r.name, target - r.startSeconds};
    }
    const MomentRecording& own = trip_[event.recording];
    return MomentTarget{own.name, std::max(0.0, target - own.startSeconds)};
}

std::optional<MomentTarget> TripMoments::JumpTo(const TripEvent& event) {
    auto target = TargetBefore(event);
    if (target) {
        const auto landed = std::find_if(trip_.begin(), trip_.end(),
                                         [&](const MomentRecording& r) { return r.name == target->name; });
        // The landing is kept apart from the event because it is not always kLeadSeconds earlier:
        // at a recording's start it may be cut short.
        lastJump_ = Jump{event.at, landed == trip_.end() ? event.at : landed->startSeconds + target->seconds};
    }
    return target;
}

std::optional<MomentTarget> TripMoments::NextEvent(double position) {
    const double now = TripTime(position);
    for (const TripEvent& e : events_) {
        if (e.at <= now + kPassedSeconds) continue;
        // After a jump to an event at 100 the position is 98, so the event still lies ahead and
        // would be chosen again. It is skipped from 97.5 on; going back before that makes it a
        // target again.
        const bool justJumped = lastJump_ && std::fabs(lastJump_->event - e.at) < 1e-6 &&
                                now >= lastJump_->landing - kPassedSeconds;
        if (!justJumped) return JumpTo(e);
    }
    return std::nullopt;
}

std::optional<MomentTarget> TripMoments::PreviousEvent(double position) {
    const double now = TripTime(position);
    for (auto e = events_.rbegin(); e != events_.rend(); ++e) {
        const auto target = TargetBefore(*e);
        const auto landed = std::find_if(trip_.begin(), trip_.end(),
                                         [&](const MomentRecording& r) { return target && r.name == target->name; });
        const double landing = landed == trip_.end() ? e->at : landed->startSeconds + target->seconds;
        // Compares the landing, not the event. With an event at 100 that lands at 98, position
        // 99.5 goes back to 98, while 98.5 is too close and an older event is taken.
        if (landing < now - 2 * kPassedSeconds) return JumpTo(*e);
    }
    return std::nullopt;
}

std::vector<double> TripMoments::CurrentEvents() const {
    std::vector<double> within;
    if (!current()) return within;
    // Chosen by trip time, not by recording index, so an event copy still shows a jolt that is
    // listed under the normal recording.
    for (const TripEvent& e : events_) {
        const double s = e.at - current()->startSeconds;
        if (s >= 0 && s <= current()->durationSeconds) within.push_back(s);
    }
    return within;
}

void TripMoments::MarkIn(double position) { in_ = TripTime(position); }
void TripMoments::MarkOut(double position) { out_ = TripTime(position); }

std::optional<double> TripMoments::WithinCurrent(std::optional<double> tripTime) const {
    if (!tripTime || !current()) return std::nullopt;
    const double s = *tripTime - current()->startSeconds;
    if (s < 0 || s > current()->durationSeconds) return std::nullopt;
    return s;
}

std::pair<double, double> TripMoments::ClipStretch(double position) const {
    // A single mark, or O not after I, falls through to the stretch around the position.
    if (in_ && out_ && *out_ > *in_) return {*in_, *out_};
    const double now = TripTime(position);
    double tripEnd = now + kClipAround;
    if (!trip_.empty()) {
        tripEnd = 0;
        // The largest end is searched for, since the last recording to start need not be the last
        // to end.
        for (const MomentRecording& r : trip_) tripEnd = std::max(tripEnd, r.startSeconds + r.durationSeconds);
    }
    const double from = std::max(0.0, now - kClipAround);
    // At position 5 in a trip that ends at 12 this gives 0 to 12. The outer max keeps the end from
    // falling before the start when the position lies past the trip's end.
    return {from, std::max(from, std::min(tripEnd, now + kClipAround))};
}

std::vector<ClipSource> TripMoments::ClipSources() const {
    std::vector<ClipSource> sources;
    for (const MomentRecording& r : trip_) sources.push_back({r.path, r.startSeconds, r.durationSeconds});
    return sources;
}

}  // namespace lkv
