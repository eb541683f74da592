/*
 * Writes one GPX document for the recordings named on the command line, a track for each, with the
 * valid GPS points and their speeds. A start time read from the file name is turned into seconds
 * by DaysFromCivil; the index of a point is added to it and IsoTime turns the sum back into a date
 * through CivilFromDays. The first file that does not read ends the command with kExitBadInput.
 */
#include "Commands.h"

#include "media/Coordinate.h"
#include "media/DataDirStruct.h"
#include "media/RecordingMetadata.h"
#include "media/Utf8.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace lkv::inspect {

namespace {

// A knot is 1852 metres an hour: 10 knots come out as about 5.144 metres per second.
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. For 2024-02-29 the year becomes
    // 2023, so era is 5, yoe 23, doy 365 and doe 8765, and the result is 730485 + 8765 - 719468 =
    // 19782.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// Inverse of DaysFromCivil. Day 19782 gives era 5, doe 8765, yoe 23, doy 365 and mp 11, hence day
// 29, month 2 and, with the year moved back to a January start, 2024.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = std::int64_t(yoe) + era * 400 + (m <= 2);
}

// The camera's clock has no time zone, so neither has the text.
std::string IsoTime(std::int64_t secondsSinceEpoch) {
    // Rounds down for times before 1970 too, so that rest stays within 0 to 86399: -1 second is
    // day -1 with rest 86399, which prints as 23:59:59.
    const std::int64_t days = secondsSinceEpoch >= 0 ? secondsSinceEpoch / 86400
                                                     : -((-secondsSinceEpoch + 86399) / 86400);
    const std::int64_t rest = secondsSinceEpoch - days * 86400;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return text;
}

// File names may hold characters that would end the element or start an entity. Other bytes pass
// unchanged, so UTF-8 sequences stay whole.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// to_chars ignores the locale, so the decimal separator is a point whatever the user's settings
// are.
std::string Number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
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
        // A name whose date or seconds are missing still gives a track, but its points carry no
        // time element.
        const bool timed = time && time->month > 0 && time->day > 0 && time->second >= 0;
        const std::int64_t start =
            timed ? DaysFromCivil(time->year, unsigned(time->month), unsigned(time->day)) * 86400 +
                        time->hour * 3600 + time->minute * 60 + time->second
                  : 0;

        out << " <trk>\n  <name>" << XmlEscaped(name) << "</name>\n  <trkseg>\n";
        // The stored count may be negative or larger than the array; the loop stays within both
        // limits.
        const std::size_t points = std::min<std::size_t>(std::max(metadata.gpsCount, 0), metadata.gpsPoints.size());
        for (std::size_t i = 0; i < points; ++i) {
            const GpsTrackPoint& p = metadata.gpsPoints[i];
            if (!p.IsValid()) continue;
            out << "   <trkpt lat=\"" << LatitudeText(p) << "\" lon=\"" << LongitudeText(p) << "\">";
            // Points count as one second apart, by their place in the array. Skipped points keep
            // their second: if points 0 to 4 are invalid, point 5 is still written as start + 5.
            if (timed) out << "<time>" << IsoTime(start + std::int64_t(i)) << "</time>";
            out << "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>"
                << Number(p.speedKnots * kMetresPerSecondPerKnot)
                << "</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions></trkpt>\n";
        }
        out << "  </trkseg>\n </trk>\n";
    }
    out << "</gpx>\n";
    std::cout << out.str();
    return kExitOk;
}

}  // namespace lkv::inspect
