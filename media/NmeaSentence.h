// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding of the camera's NMEA sentences into track points.

#include "RecordingMetadata.h"

#include <string_view>

namespace lkv {

// Decodes sentence (starting with '$') into metadata.gpsPoints[index], with
// the UTC stamp of an RMC sentence's time and date fields. firstValid is the
// running index of the first valid point (kNoValidPoint until one is seen).
// False only when checksum verification fails.
bool ParseGpsSentence(RecordingMetadata& metadata, int index, int& firstValid, bool verifyChecksum,
                      std::string_view sentence);

// ddmm.mmmm (degreeDigits 2) or dddmm.mmmm (3): whole degrees, and the minutes
// as truncated millionths of a degree.
void ParseNmeaCoordinate(std::string_view text, int degreeDigits, std::int32_t& degreesOut, std::int32_t& microOut);

// Copies the previous point into point index, standing still.
void HoldPreviousFix(RecordingMetadata& metadata, int index);

// Points before firstValid become standing copies of it.
void FillLeadingPoints(RecordingMetadata& metadata, int firstValid);

// strtod-like prefix conversion that ignores the process's locale; 0 when the
// text does not start with a number.
double ParseDecimalPrefix(std::string_view text);

}  // namespace lkv
