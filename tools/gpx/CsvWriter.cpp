// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gpx/CsvWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "media/Coordinate.h"
#include "media/RecordingTime.h"
#include "tools/gpx/TrackFixes.h"

namespace lkv {

namespace {

// Shortest text that reads back as the same float; empty for what is not a number.
std::string FloatText(float value) {
    if (!std::isfinite(value)) return {};
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string SpeedText(double value) {
    if (!std::isfinite(value) || value < 0) return {};
    char text[400];  // the largest double in fixed notation
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

// The speed of a second: the camera's own figure (km/h) where it has one, as
// the read-out shows it, else the fix's.
std::optional<double> SpeedAt(const RecordingMetadata& m, std::size_t second, const GpsTrackPoint* fix,
                              SpeedUnit unit) {
    const std::size_t figures = std::min<std::size_t>(std::size_t(std::max(m.speedCount, 0)), m.speedValues.size());
    if (second < figures && m.speedValues[second] >= 0) return SpeedFromKmh(m.speedValues[second], unit);
    if (fix) return SpeedFromKnots(fix->speedKnots, unit);
    return std::nullopt;
}

}  // namespace

CsvWriter::CsvWriter(SpeedUnit unit) : unit_(unit) {
    text_ = "time_utc,latitude,longitude,speed_";
    text_ += SpeedUnitToken(unit);
    text_ += ",x,y,z\n";
}

void CsvWriter::AddRecording(const RecordingMetadata& m) {
    const std::size_t samples = GSensorSamplesInUse(m);
    // One point a second of the recording; without GPS, one speed figure a second.
    const std::size_t points = GpsPointsInUse(m);
    const std::size_t seconds =
        points > 0 ? points : std::min<std::size_t>(std::size_t(std::max(m.speedCount, 0)), m.speedValues.size());
    const UtcClock clock(m);
    for (std::size_t i = 0; i < samples; ++i) {
        // Samples are spread evenly over the recording, as the sensor panel reads them.
        const double moment = double(i) * double(seconds) / double(samples);
        const std::size_t second = std::size_t(moment);
        const GpsTrackPoint* fix = second < points && IsRealFix(m.gpsPoints[second]) ? &m.gpsPoints[second] : nullptr;
        const std::optional<std::int64_t> utc = clock.At(moment);
        const std::optional<double> speed = SpeedAt(m, second, fix, unit_);
        const GSensorSample& s = m.gsensorSamples[i];

        if (utc) text_ += IsoUtc(*utc);
        text_ += ',';
        if (fix)
            text_ += LatitudeText(*fix) + ',' + LongitudeText(*fix);
        else
            text_ += ',';
        text_ += ',';
        if (speed) text_ += SpeedText(*speed);
        text_ += ',' + FloatText(s.x) + ',' + FloatText(s.y) + ',' + FloatText(s.z) + '\n';
        ++rows_;
    }
}

std::string CsvWriter::Finish() { return std::move(text_); }

}  // namespace lkv
