// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playing trip's figures as the user reads them: the line under the
// docked map and the tool tip of the trip's playlist rows. No widgets.

#include "TripMoments.h"

#include "media/SpeedUnit.h"
#include "media/drive/Trips.h"

#include <QString>

#include <functional>
#include <span>

namespace lkv {

struct TripSummary {
    std::size_t recordings = 0;
    double seconds = 0;  // from the first start to the last end
    TripFigures figures;
};

// The side data of a recording of the trip (its GPS points and speed figures).
using TripSideOf = std::function<TripSideData(const MomentRecording&)>;
TripSummary SummariseTrip(std::span<const MomentRecording> trip, const TripSideOf& sideOf);

// "12:03" under an hour, "1:02:03" from an hour, whole seconds.
QString TripDurationText(double seconds);

// Distance and top speed in the speed unit's system: km and km/h, or miles
// and mph.
struct TripMeasureTexts {
    QString distance;  // "8.4 km", "5.2 mi"
    QString topSpeed;  // "87 km/h", "54 mph"
};
TripMeasureTexts TripMeasuresInUnits(const TripFigures& figures, SpeedUnit unit);

// pattern: the localised line, %1 duration, %2 distance, %3 top speed.
QString TripLineText(const QString& pattern, const TripSummary& trip, SpeedUnit unit);
// pattern: the localised tip, %1 recordings, then as the line in %2-%4.
QString TripTipText(const QString& pattern, const TripSummary& trip, SpeedUnit unit);

}  // namespace lkv
