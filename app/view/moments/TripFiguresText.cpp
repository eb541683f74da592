// SPDX-License-Identifier: GPL-3.0-or-later
#include "TripFiguresText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lkv {

// Sums up a trip's recordings and turns the result into display text. SummariseTrip takes the time
// span from the earliest start to the latest end, gaps included, so the recordings may come in any
// order, and passes their side data to ComputeTripFigures. The line and tip functions then fill
// localised patterns from that summary, sharing one duration format and one unit conversion.
TripSummary SummariseTrip(std::span<const MomentRecording> trip, const TripSideOf& sideOf) {
    TripSummary summary;
    if (trip.empty()) return summary;
    summary.recordings = trip.size();
    double start = trip.front().startSeconds, end = start;
    std::vector<TripSideData> sides;
    sides.reserve(trip.size());
    for (const MomentRecording& r : trip) {
        start = std::min(start, r.startSeconds);
        end = std::max(end, r.startSeconds + r.durationSeconds);
        TripSideData side = sideOf(r);
        // The recording's own start, rounded to whole seconds, replaces whatever start sideOf
        // supplied.
        side.startSeconds = std::llround(r.startSeconds);
        sides.push_back(side);
    }
    summary.seconds = end - start;
    summary.figures = ComputeTripFigures(sides);
    return summary;
}

QString TripDurationText(double seconds) {
    // Rounding comes before the split, so 3599.6 seconds reads 1:00:00 and not 59:60. Negative
    // durations count as zero.
    const long long total = std::max(0LL, std::llround(seconds));
    const long long hours = total / 3600, minutes = total / 60 % 60, secs = total % 60;
    const QString tail = QStringLiteral("%1").arg(secs, 2, 10, QLatin1Char('0'));
    // Minutes are padded only behind an hour: 723 seconds gives 12:03, 3723 gives 1:02:03.
    if (hours == 0) return QStringLiteral("%1:%2").arg(minutes).arg(tail);
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(tail);
}

// Distance goes from metres to kilometres and then, for mph, to miles, with one decimal; the speed
// is rounded to a whole number after conversion.
TripMeasureTexts TripMeasuresInUnits(const TripFigures& figures, SpeedUnit unit) {
    const bool miles = unit == SpeedUnit::kMph;
    const double distance = figures.distanceMetres / 1000.0 / (miles ? kKmhPerMph : 1.0);
    const std::string_view label = SpeedUnitLabel(unit);
    // The label is a string view, which need not end in a null, so its length is passed along.
    return {QString::number(distance, 'f', 1) + (miles ? QStringLiteral(" mi") : QStringLiteral(" km")),
            QString::number(std::llround(SpeedFromKmh(figures.maxSpeedKmh, unit))) + QLatin1Char(' ') +
                QString::fromLatin1(label.data(), qsizetype(label.size()))};
}

QString TripLineText(const QString& pattern, const TripSummary& trip, SpeedUnit unit) {
    const TripMeasureTexts measures = TripMeasuresInUnits(trip.figures, unit);
    // One call with all the arguments replaces the markers in a single pass, so a percent sign in
    // an inserted text is not taken for a marker.
    return pattern.arg(TripDurationText(trip.seconds), measures.distance, measures.topSpeed);
}

QString TripTipText(const QString& pattern, const TripSummary& trip, SpeedUnit unit) {
    const TripMeasureTexts measures = TripMeasuresInUnits(trip.figures, unit);
    return pattern.arg(QString::number(trip.recordings), TripDurationText(trip.seconds), measures.distance,
                       measures.topSpeed);
}

}  // namespace lkv
