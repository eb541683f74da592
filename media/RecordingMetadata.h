// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Side data of one recording: GPS fixes, G-sensor samples, speed figures.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "ByteSource.h"

namespace lkv {

inline constexpr std::uint8_t kFillDecoded = 0;
inline constexpr std::uint8_t kFillCopied = 2;

struct GpsTrackPoint {
    char status = 0;             // 'A' valid, 'V' warning, 0 never filled
    std::uint8_t isRmc = 0;      // 1 when the sentence began with "$GPRMC"
    std::uint8_t fillState = 0;  // 0 decoded from its own sentence, 2 copied
    char northSouth = 0;
    char eastWest = 0;
    std::int32_t latDegrees = 0;  // negative when northSouth is 'S'
    std::int32_t latMicro = 0;    // millionths of a degree, never negative
    std::int32_t lonDegrees = 0;  // negative when eastWest is 'W'
    std::int32_t lonMicro = 0;
    double speedKnots = 0;
    // The sentence's own date and time of day, UTC, in milliseconds since
    // 1970; none when the sentence lacks either or the point is a copy.
    std::optional<std::int64_t> utcMillis;

    bool IsValid() const { return status == 'A' && isRmc == 1; }
    // Decoded from a sentence of its own, not a second filled with a neighbour.
    bool IsOwnFix() const { return IsValid() && fillState == kFillDecoded; }
};

struct GSensorSample {
    float x = 0, y = 0, z = 0;
};

// The arrays are present when non-empty; the counts say how many elements
// are in use (the side-data track may decode fewer points than it sized).
struct RecordingMetadata {
    std::int32_t videoFrameCount = 0;
    std::int32_t sideSampleCount = 0;            // -1 when the track's size table is unusable
    std::vector<std::uint32_t> sideSampleSizes;  // held only between "stsz" and "stco"
    std::int32_t gpsCount = 0;
    std::vector<GpsTrackPoint> gpsPoints;
    std::vector<GSensorSample> gsensorSamples;
    std::int32_t gsensorCount = 0;
    std::vector<std::int32_t> speedValues;  // -1 where the camera has no figure
    std::int32_t speedCount = 0;
};

inline constexpr int kNoValidPoint = -1;

// Reads the side data of the recording at path. False when the file cannot be
// opened or its first box is not "ftyp"; true otherwise, also when nothing was
// found, and at once when GPS points or G-sensor samples are already present.
// failure, when given, tells why the open failed. A "SENS" or "SPDP" box of
// more than 16 MiB of data, or a side-data track of more than a million
// samples, is far beyond any camera and is left out (the track's
// sideSampleCount becomes -1); so is a box whose memory cannot be had.
bool ReadRecordingMetadata(RecordingMetadata& metadata, const std::filesystem::path& path,
                           OpenFailure* failure = nullptr);
bool ReadRecordingMetadata(RecordingMetadata& metadata, const ByteSource& source);

}  // namespace lkv
