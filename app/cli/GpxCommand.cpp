#include "Commands.h"

#include "media/Coordinate.h"
#include "media/DataDirStruct.h"
#include "media/RecordingMetadata.h"
#include "media/RecordingTime.h"
#include "platform/text/Unicode.h"
#include "platform/text/XmlText.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>

namespace lkv::inspect {

namespace {

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// A speed with three decimals; none for what is not a finite speed.
std::optional<std::string> GpxSpeed(double value) {
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    // Room for the largest double in fixed notation: 309 digits, sign, point, 3 decimals.
    char text[320];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    if (result.ec != std::errc()) return std::nullopt;
    return std::string(text, result.ptr);
}

}  // namespace

int InspectGpx(Args args) {
    if (args.empty()) return UsageError("gpx takes one or more PATHs");
    std::ostringstream out;  // nothing reaches standard output unless every file reads
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"lkv-inspect\" xmlns=\"http://www.topografix.com/GPX/1/1\""
           " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n";
    for (const std::string& arg : args) {
        const std::filesystem::path path = arg;
        RecordingMetadata metadata;
        OpenFailure failure = OpenFailure::None;
        if (!ReadRecordingMetadata(metadata, path, &failure)) {
            std::cerr << "lkv-inspect: " << arg
                      << (failure == OpenFailure::None ? ": not a recording\n" : ": cannot be read\n");
            return kExitBadInput;
        }
        const std::string name = path.filename().native();
        const auto time = ParseRecordingNameTime(DecodeUtf8(LowerName(name)));
        const std::optional<std::int64_t> start = time ? WallClockSeconds(*time) : std::nullopt;

        out << " <trk>\n  <name>" << XmlEscaped(name) << "</name>\n  <trkseg>\n";
        const std::size_t points = std::min<std::size_t>(std::max(metadata.gpsCount, 0), metadata.gpsPoints.size());
        for (std::size_t i = 0; i < points; ++i) {
            const GpsTrackPoint& p = metadata.gpsPoints[i];
            if (!IsUsableFix(p)) continue;
            out << "   <trkpt lat=\"" << LatitudeText(p) << "\" lon=\"" << LongitudeText(p) << "\">";
            if (start) out << "<time>" << IsoWallClock(*start + std::int64_t(i)) << "</time>";
            if (const auto speed = GpxSpeed(p.speedKnots * kMetresPerSecondPerKnot))
                out << "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>" << *speed
                    << "</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>";
            out << "</trkpt>\n";
        }
        out << "  </trkseg>\n </trk>\n";
    }
    out << "</gpx>\n";
    std::cout << out.str();
    return kExitOk;
}

}  // namespace lkv::inspect
