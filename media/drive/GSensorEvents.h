// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Events in a recording's G-sensor trace: stretches where the vehicle brakes,
// accelerates, swerves (x, y away from 0) or takes a knock (z away from its
// resting value), one event per stretch at its peak.

#include "media/RecordingMetadata.h"

#include <span>
#include <vector>

namespace lkv {

inline constexpr double kDefaultEventThresholdG = 0.3;

enum class SensorAxis { X, Y, Z };
char AxisLetter(SensorAxis axis);

struct GSensorEvent {
    double seconds = 0;  // from the recording's start
    SensorAxis axis = SensorAxis::X;
    double peakG = 0;    // signed; for z, the departure from its resting value
};

// The samples are spread evenly over durationSeconds, as the graph shows them.
// Departures closer than a second to each other are one stretch, so a jolt
// that rings around the threshold is one event. A threshold that is not
// positive, or no duration, finds nothing.
std::vector<GSensorEvent> FindGSensorEvents(std::span<const GSensorSample> samples, double durationSeconds,
                                            double thresholdG = kDefaultEventThresholdG);

// The resting value of z: the median of its samples (the vehicle stands or
// rolls most of the time, so a knock does not move it).
double RestingZ(std::span<const GSensorSample> samples);

}  // namespace lkv
