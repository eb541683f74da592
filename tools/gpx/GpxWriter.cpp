// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gpx/GpxWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "media/Coordinate.h"
#include "media/RecordingTime.h"
#include "platform/text/XmlText.h"
#include "tools/gpx/TrackFixes.h"

namespace lkv {

namespace {

// Builds a GPX document as one growing string. The constructor opens the root element, AddTrack
// appends a complete track for a recording and counts its points, and Finish closes the root and
// moves the string out. Finish therefore comes once, after the last AddTrack.
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// A speed with three decimals; none for what is not a finite speed.
std::optional<std::string> GpxSpeed(double value) {
    // A negative or non-finite speed gives no text, so AddTrack leaves out the whole extensions
    // element for that point.
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    // Room for the largest double in fixed notation: 309 digits, sign, point, 3 decimals.
    char text[320];
    // to_chars ignores the locale, so the decimal separator stays a point: 10 knots come out as
    // 5.144.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    if (result.ec != std::errc()) return std::nullopt;
    return std::string(text, result.ptr);
}

}  // namespace

GpxWriter::GpxWriter(std::string_view creator) {
    text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"";
    text_ += XmlEscaped(creator);
    text_ +=
        "\" xmlns=\"http://www.topografix.com/GPX/1/1\""
        " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n";
}

void GpxWriter::AddTrack(std::string_view fileName, const RecordingMetadata& metadata) {
    text_ += " <trk>\n  <name>" + XmlEscaped(fileName) + "</name>\n  <trkseg>\n";
    // A recording without real fixes still gets its trk with an empty trkseg; pointCount() is what
    // tells the caller that nothing was found.
    for (const RealFix& fix : RealFixes(metadata)) {
        const GpsTrackPoint& p = *fix.point;
        text_ += "   <trkpt lat=\"" + LatitudeText(p) + "\" lon=\"" + LongitudeText(p) + "\">";
        if (p.utcMillis) text_ += "<time>" + IsoUtc(*p.utcMillis) + "</time>";
        if (const auto speed = GpxSpeed(p.speedKnots * kMetresPerSecondPerKnot))
            text_ += "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>" + *speed +
                     "</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>";
        text_ += "</trkpt>\n";
        ++points_;
    }
    text_ += "  </trkseg>\n </trk>\n";
}

std::string GpxWriter::Finish() {
    text_ += "</gpx>\n";
    return std::move(text_);
}

}  // namespace lkv
