// SPDX-License-Identifier: GPL-3.0-or-later
#include "GSensorEvents.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lkv {

namespace {

// Finds the moments when the G-sensor departs from rest by at least a threshold, and joins
// departures less than this far apart into one event holding the strongest. Gravity is taken out
// of z by subtracting its median over the recording; x and y are used as they are.
constexpr double kStretchJoinSeconds = 1.0;

struct Departure {
    SensorAxis axis;
    double g;  // signed
};

// The largest departure of one sample, when it reaches the threshold.
std::optional<Departure> DepartureOf(const GSensorSample& s, double restingZ, double thresholdG) {
    Departure best{SensorAxis::X, double(s.x)};
    for (const Departure d : {Departure{SensorAxis::Y, double(s.y)}, Departure{SensorAxis::Z, s.z - restingZ}}) {
        if (std::fabs(d.g) > std::fabs(best.g)) best = d;
    }
    // An infinite reading wins the comparison above and is dropped here, with its whole sample.
    if (!std::isfinite(best.g) || std::fabs(best.g) < thresholdG) return std::nullopt;
    return best;
}

}  // namespace

char AxisLetter(SensorAxis axis) {
    switch (axis) {
        case SensorAxis::X: return 'x';
        case SensorAxis::Y: return 'y';
        case SensorAxis::Z: return 'z';
    }
    return '?';
}

double RestingZ(std::span<const GSensorSample> samples) {
    std::vector<float> z;
    z.reserve(samples.size());
    for (const GSensorSample& s : samples)
        if (std::isfinite(s.z)) z.push_back(s.z);
    if (z.empty()) return 0;
    // With an even count this is the upper of the two middle values: of four, the third smallest.
    const auto middle = z.begin() + std::ptrdiff_t(z.size() / 2);
    std::nth_element(z.begin(), middle, z.end());
    return *middle;
}

std::vector<GSensorEvent> FindGSensorEvents(std::span<const GSensorSample> samples, double durationSeconds,
                                            double thresholdG) {
    std::vector<GSensorEvent> events;
    // The negated comparisons also turn away NaN.
    if (samples.empty() || !(durationSeconds > 0) || !(thresholdG > 0)) return events;
    const double restingZ = RestingZ(samples);
    // Samples are taken as evenly spread: 600 over 60 seconds lie 0.1 s apart.
    const double secondsPerSample = durationSeconds / double(samples.size());

    double lastDepartureAt = -1e300;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto departure = DepartureOf(samples[i], restingZ, thresholdG);
        if (!departure) continue;
        const double at = double(i) * secondsPerSample;
        // Measured from the last departure, not the first, so departures at 2.0, 2.9 and 3.8 s
        // form one event.
        const bool sameStretch = !events.empty() && at - lastDepartureAt < kStretchJoinSeconds;
        lastDepartureAt = at;
        if (sameStretch) {
            // Of equal peaks the earliest keeps its time and axis.
            if (std::fabs(departure->g) > std::fabs(events.back().peakG))
                events.back() = {at, departure->axis, departure->g};
            continue;
        }
        events.push_back({at, departure->axis, departure->g});
    }
    return events;
}

}  // namespace lkv
