// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements the player runs in the map page, as text. Every coordinate
// goes through the signed, locale-independent coordinate text, so a fix just
// west of Greenwich stays west and no locale writes a decimal comma.

#include <span>
#include <string>
#include <vector>

#include "media/RecordingMetadata.h"

namespace lkv {

inline constexpr char kShowNoticeTrue[] = "javascript:ShowNotice(true);";
inline constexpr char kShowNoticeFalse[] = "javascript:ShowNotice(false);";

// "javascript:MoveTo(<lat>, <lng>);" for a usable fix.
std::string MoveToStatement(const GpsTrackPoint& fix);
// "javascript:AddDrivePath(<path>, <markers>);"
std::string AddDrivePathStatement(const std::string& pathText, const std::string& markerText);

// "javascript:ShowTripPath(<played>, <rest>);"
std::string ShowTripPathStatement(const std::string& playedText, const std::string& restText);
// "[[new Y.LatLng(a, b), ...], ...]": one line per recording, its usable
// fixes in order; a recording without any gives no line.
std::string TripLinesText(std::span<const std::vector<GpsTrackPoint>> lines);
inline constexpr char kNoTripLines[] = "[]";

struct DrivePathTexts {
    std::string path;      // "[new Y.LatLng(a, b), ...]" over the usable fixes, in order
    std::string markers;   // "[]" or one record for the first usable fix
    int markerIndex = -1;  // that fix's index in the recording's list, -1 when none
};

// Fixes that are not usable (unfilled, void, out of range) are left out of
// the path: they would draw a line to 0 degrees, 0 degrees.
DrivePathTexts BuildDrivePath(std::span<const GpsTrackPoint> fixes);

// The slider position a marker's fix index stands for: fixes are seconds,
// the position slider counts frames.
int SliderPositionOfFix(int fixIndex, int fixCount, int sliderMaximum);

}  // namespace lkv
