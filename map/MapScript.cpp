// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapScript.h"

#include <algorithm>
#include <cstdint>

#include "media/Coordinate.h"

namespace lkv {

// Writes the JavaScript text that moves the map, draws paths and places the marker, and converts a
// marker's fix index back to a slider position. Both path builders skip unusable fixes, and their
// texts are passed on to AddDrivePathStatement or ShowTripPathStatement. MoveToStatement makes no
// such check, so its caller must.
std::string MoveToStatement(const GpsTrackPoint& fix) {
    return "javascript:MoveTo(" + LatitudeText(fix) + ", " + LongitudeText(fix) + ");";
}

std::string AddDrivePathStatement(const std::string& pathText, const std::string& markerText) {
    return "javascript:AddDrivePath(" + pathText + ", " + markerText + ");";
}

std::string ShowTripPathStatement(const std::string& playedText, const std::string& restText) {
    return "javascript:ShowTripPath(" + playedText + ", " + restText + ");";
}

std::string TripLinesText(std::span<const std::vector<GpsTrackPoint>> lines) {
    std::string text = "[";
    bool firstLine = true;
    for (const std::vector<GpsTrackPoint>& line : lines) {
        // The line is collected apart from the result, so that one without usable fixes adds
        // neither an empty "[]" nor a comma.
        std::string items;
        for (const GpsTrackPoint& fix : line) {
            if (!IsUsableFix(fix)) continue;
            if (!items.empty()) items += ", ";
            items += "new Y.LatLng(" + LatitudeText(fix) + ", " + LongitudeText(fix) + ")";
        }
        if (items.empty()) continue;
        if (!firstLine) text += ", ";
        firstLine = false;
        text += "[" + items + "]";
    }
    return text + "]";
}

DrivePathTexts BuildDrivePath(std::span<const GpsTrackPoint> fixes) {
    DrivePathTexts texts;
    texts.path = "[";
    bool first = true;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const GpsTrackPoint& fix = fixes[i];
        if (!IsUsableFix(fix)) continue;
        const std::string lat = LatitudeText(fix);
        const std::string lng = LongitudeText(fix);
        if (!first) texts.path += ", ";
        first = false;
        texts.path += "new Y.LatLng(" + lat + ", " + lng + ")";
        // The index counts skipped fixes too: when fixes 0 and 1 are unusable, the marker carries
        // "2", which still fits the recording's full list.
        if (texts.markerIndex < 0) {
            texts.markerIndex = static_cast<int>(i);
            texts.markers = "[{\"title\": \"" + lat + "/" + lng + "\",\"lat\": \"" + lat + "\",\"lng\": \"" + lng +
                            "\",\"desc\": \"" + std::to_string(i) + "\"}]";
        }
    }
    texts.path += "]";
    if (texts.markerIndex < 0) texts.markers = "[]";
    return texts;
}

int SliderPositionOfFix(int fixIndex, int fixCount, int sliderMaximum) {
    if (fixCount <= 0) return 0;
    const int index = std::clamp(fixIndex, 0, fixCount - 1);
    // Without a slider range the fix index itself is the answer.
    if (sliderMaximum <= 0) return index;
    // Widened before multiplying so that the product cannot overflow int. Fix 30 of 60 with a
    // maximum of 1800 gives 900; the last fix, 59, gives 1770, short of the maximum.
    return static_cast<int>(static_cast<std::int64_t>(index) * sliderMaximum / fixCount);
}

}  // namespace lkv
