// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipSideData.h"

#include "media/RecordingTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lkv {

namespace {

constexpr std::size_t kMaxGpsrSentences = 999;

// Views the first count items, with count held between zero and the vector's size: a count of 10
// over 7 items gives 7, a negative one gives none. The span borrows the vector and must not
// outlive it.
template <typename T>
std::span<const T> Used(const std::vector<T>& items, std::int32_t count) {
    return std::span(items).first(std::min<std::size_t>(std::max(count, 0), items.size()));
}

// Box sizes are big-endian as MP4 requires, while the numbers inside the boxes go through
// AppendLE32; the two must not be swapped.
void AppendBE32(std::vector<std::byte>& to, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) to.push_back(std::byte((v >> shift) & 0xFF));
}
void AppendLE32(std::vector<std::byte>& to, std::uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8) to.push_back(std::byte((v >> shift) & 0xFF));
}

// The size field counts its own four bytes and the four of the type: a payload of 12 bytes is
// announced as 20. The type must have four characters.
void AppendBox(std::vector<std::byte>& to, const char* type, const std::vector<std::byte>& payload) {
    AppendBE32(to, std::uint32_t(payload.size() + 8));
    for (int i = 0; i < 4; ++i) to.push_back(std::byte(type[i]));
    to.insert(to.end(), payload.begin(), payload.end());
}

// "ddmm.mmmmm": five decimals of minutes hold millionths of a degree exactly,
// as the reader turns them back (minutes × 100,000 / 6).
std::string NmeaCoordinate(std::int32_t degrees, std::int32_t micro, int degreeDigits) {
    // A millionth of a degree is 6 hundred-thousandths of a minute: 35 degrees and 690626 give
    // 4143756, written "3541.43756". The clamp keeps the minutes below 60. The sign is dropped
    // here, as the hemisphere letter carries it.
    const long minutesE5 = long(std::clamp(micro, 0, 999'999)) * 6;
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%02ld.%05ld", degreeDigits, std::abs(degrees), minutesE5 / 100'000,
                  minutesE5 % 100'000);
    return text;
}

std::string Knots(double knots) {
    char text[32];
    // A negative, infinite or undefined speed is written as 0, so the field holds a plain number.
    // to_chars ignores the locale, which could otherwise put a decimal comma into a
    // comma-separated sentence.
    const double value = std::isfinite(knots) && knots >= 0 ? knots : 0;
    const auto r = std::to_chars(text, text + sizeof text, std::round(value * 1000) / 1000);
    return std::string(text, r.ptr);
}

char Letter(char c, char fallback) { return c ? c : fallback; }

}  // namespace

std::string RmcSentenceOf(const GpsTrackPoint& point) {
    std::string body = point.isRmc ? "GPRMC" : "GNRMC";
    const bool copy = point.fillState != kFillDecoded;
    const char status = copy || point.status != 'A' ? 'V' : 'A';
    // The fix's own UTC stamp goes back into its time and date fields, so
    // that the clip's tracks are timed as the recording's were.
    std::string time, date;
    // Without a stamp both fields stay empty, but their commas are still written, so the later
    // fields keep their positions. 08:30:05.250 on 2026-08-12 becomes "083005.250" and "120826".
    if (point.utcMillis && *point.utcMillis >= 0) {
        const std::int64_t ms = *point.utcMillis;
        const std::string iso = IsoWallClock(ms / 1000);  // YYYY-MM-DDTHH:MM:SS
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, ".%03d", int(ms % 1000));
        time = iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2) + stamp;
        date = iso.substr(8, 2) + iso.substr(5, 2) + iso.substr(2, 2);
    }
    body += ',' + time + ',';
    body += status;
    body += ',' + NmeaCoordinate(point.latDegrees, point.latMicro, 2) + ',' + Letter(point.northSouth, 'N');
    body += ',' + NmeaCoordinate(point.lonDegrees, point.lonMicro, 3) + ',' + Letter(point.eastWest, 'E');
    // The doubled comma leaves the course field empty, between the speed and the date.
    body += ',' + Knots(point.speedKnots) + ",," + date + ",";
    // The checksum is the XOR of the characters between '$' and '*', so both are added only after
    // it is computed.
    unsigned checksum = 0;
    for (const char c : body) checksum ^= std::uint8_t(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", checksum);
    return '$' + body + tail;
}

RecordingMetadata CutSideData(std::span<const ClipPiece> pieces) {
    // Each second of the clip keeps its place in both per-second arrays: a
    // piece without GPS or speed figures holds empty points and -1s there.
    bool anyGps = false, anySpeeds = false;
    // A first pass over all pieces, because an early piece without GPS must be padded if a later
    // one has some. When no piece has any, the array stays empty and no box is made.
    for (const ClipPiece& piece : pieces) {
        if (!piece.metadata) continue;
        anyGps |= !Used(piece.metadata->gpsPoints, piece.metadata->gpsCount).empty();
        anySpeeds |= !Used(piece.metadata->speedValues, piece.metadata->speedCount).empty();
    }
    RecordingMetadata clip;
    const RecordingMetadata none;
    for (const ClipPiece& piece : pieces) {
        const RecordingMetadata& m = piece.metadata ? *piece.metadata : none;
        // The start is rounded down and the length to the nearest second: 12.4 to 20.0 starts at
        // entry 12 and takes 8 entries, 12 to 19.
        const auto first = std::size_t(std::max(0.0, std::floor(piece.fromSeconds)));
        const auto seconds = std::size_t(std::max(0.0, std::round(piece.toSeconds - piece.fromSeconds)));
        const auto gps = Used(m.gpsPoints, m.gpsCount);
        const auto speeds = Used(m.speedValues, m.speedCount);
        for (std::size_t i = first; i < first + seconds; ++i) {
            if (anyGps) clip.gpsPoints.push_back(i < gps.size() ? gps[i] : GpsTrackPoint{});
            if (anySpeeds) clip.speedValues.push_back(i < speeds.size() ? speeds[i] : -1);
        }
        const auto samples = Used(m.gsensorSamples, m.gsensorCount);
        if (piece.durationSeconds > 0 && !samples.empty()) {
            // The samples carry no times here, so they are taken as evenly spread over the
            // recording: 600 samples in 60 seconds are 10 a second, and the stretch from 12 to 20
            // takes samples 120 to 199.
            const double perSecond = double(samples.size()) / piece.durationSeconds;
            const auto from = std::size_t(std::clamp(piece.fromSeconds * perSecond, 0.0, double(samples.size())));
            const auto to = std::size_t(std::clamp(piece.toSeconds * perSecond, 0.0, double(samples.size())));
            clip.gsensorSamples.insert(clip.gsensorSamples.end(), samples.begin() + std::ptrdiff_t(from),
                                       samples.begin() + std::ptrdiff_t(std::max(from, to)));
        }
    }
    clip.gpsCount = std::int32_t(clip.gpsPoints.size());
    clip.speedCount = std::int32_t(clip.speedValues.size());
    clip.gsensorCount = std::int32_t(clip.gsensorSamples.size());
    return clip;
}

// Writes the boxes one after another, ready to be appended to a file; a kind of data with no
// entries gets no box.
std::vector<std::byte> SideDataBoxes(const RecordingMetadata& side) {
    std::vector<std::byte> boxes;
    const auto gps = Used(side.gpsPoints, side.gpsCount);
    if (!gps.empty() && gps.size() <= kMaxGpsrSentences) {
        std::vector<std::byte> payload;
        for (const GpsTrackPoint& p : gps) {
            const std::string sentence = RmcSentenceOf(p);
            // Each sentence is preceded by its length in a single byte, so it must stay below 256
            // characters.
            payload.push_back(std::byte(sentence.size()));
            for (const char c : sentence) payload.push_back(std::byte(c));
        }
        AppendBox(boxes, "GPSR", payload);
    }
    const auto samples = Used(side.gsensorSamples, side.gsensorCount);
    if (!samples.empty()) {
        std::vector<std::byte> payload;
        for (const GSensorSample& s : samples) {
            for (const float v : {s.x, s.y, s.z}) {
                std::uint32_t bits = 0;
                // Copies the float's bit pattern instead of converting its value, so a reader gets
                // back exactly the same number.
                std::memcpy(&bits, &v, sizeof bits);
                AppendLE32(payload, bits);
            }
        }
        AppendBox(boxes, "SENS", payload);
    }
    const auto speeds = Used(side.speedValues, side.speedCount);
    if (!speeds.empty()) {
        std::vector<std::byte> payload;
        // The -1 that marks a second without speed is stored as four 0xFF bytes and reads back as
        // -1 when taken as signed.
        for (const std::int32_t v : speeds) AppendLE32(payload, std::uint32_t(v));
        AppendBox(boxes, "SPDP", payload);
    }
    return boxes;
}

}  // namespace lkv
