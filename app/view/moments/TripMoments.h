// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moments of the trip that is playing: the G-sensor's events of each of
// its recordings, the jumps to them, the I and O marks, and the stretch a clip
// takes. Trip time counts from the trip's first start. No widgets.

#include "tools/clip/ClipPlan.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lkv {

struct MomentRecording {
    std::string name;  // the catalogue's name of the row
    std::filesystem::path path;
    double startSeconds = 0;  // trip time
    double durationSeconds = 0;
    bool isEvent = false;
};

// Where to go: a recording and the seconds within it.
struct MomentTarget {
    std::string name;
    double seconds = 0;
};

class TripMoments {
  public:
    static constexpr double kLeadSeconds = 2;     // a jump lands this long before the event
    static constexpr double kClipAround = 10;     // a clip without marks: this long either side

    // The events (seconds within the recording) of a recording of the trip.
    using EventsOf = std::function<std::vector<double>(const MomentRecording&)>;

    // Follows the trip of the recording at index current (recordings in time order).
    void Follow(std::vector<MomentRecording> trip, std::size_t current, const EventsOf& eventsOf);
    void Clear();
    bool Empty() const { return trip_.empty(); }

    // The jump from position to the next or previous event. An event just
    // jumped to counts as passed once its landing is reached, so that pressing
    // again goes on to the next one.
    std::optional<MomentTarget> NextEvent(double position);
    std::optional<MomentTarget> PreviousEvent(double position);
    // The current recording's events, seconds within it.
    std::vector<double> CurrentEvents() const;

    void MarkIn(double position);
    void MarkOut(double position);
    // The marks that fall in the current recording, seconds within it.
    std::optional<double> InWithinCurrent() const { return WithinCurrent(in_); }
    std::optional<double> OutWithinCurrent() const { return WithinCurrent(out_); }

    // Trip time of a clip: from I to O when both are set in order, else
    // kClipAround either side of the moment, kept inside the trip.
    std::pair<double, double> ClipStretch(double position) const;
    // The trip's recordings as a clip's sources, with times from the first.
    std::vector<ClipSource> ClipSources() const;
    const std::vector<MomentRecording>& trip() const { return trip_; }
    const MomentRecording* current() const { return trip_.empty() ? nullptr : &trip_[current_]; }
    double TripTime(double position) const { return current() ? current()->startSeconds + position : position; }

  private:
    struct TripEvent {
        double at;  // trip time
        std::size_t recording;
    };
    std::optional<MomentTarget> TargetBefore(const TripEvent& event) const;
    std::optional<MomentTarget> JumpTo(const TripEvent& event);
    std::optional<double> WithinCurrent(std::optional<double> tripTime) const;

    std::vector<MomentRecording> trip_;
    std::size_t current_ = 0;
    std::vector<TripEvent> events_;  // in time order, each jolt once
    std::optional<double> in_, out_;
    struct Jump {
        double event;    // trip time of the event
        double landing;  // trip time where the jump landed
    };
    std::optional<Jump> lastJump_;
};

}  // namespace lkv
