/*
 * Writes the fixes as script source for the map page, leaving out unusable ones: the path keeps
 * those with a usable position, the marker takes the first usable fix.
 */
#include "app/view/PlaybackMapText.h"

#include "media/Coordinate.h"

namespace lkv::playback {

std::string DrivePathText(std::span<const GpsTrackPoint> points) {
    std::string text = "[";
    bool first = true;
    for (const GpsTrackPoint& p : points) {
        if (!HasUsablePosition(p)) continue;
        if (!first) text += ", ";
        first = false;
        text += "new Y.LatLng(" + LatitudeText(p) + ", " + LongitudeText(p) + ")";
    }
    return text + "]";
}

std::string MarkerText(std::span<const GpsTrackPoint> points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const GpsTrackPoint& p = points[i];
        if (!IsUsableFix(p)) continue;
        const std::string lat = LatitudeText(p), lng = LongitudeText(p);
        // The index counts skipped fixes too: if entries 0 and 1 are unusable, the marker's "desc"
        // is "2".
        return "[{\"title\": \"" + lat + "/" + lng + "\",\"lat\": \"" + lat + "\",\"lng\": \"" + lng +
               "\",\"desc\": \"" + std::to_string(i) + "\"}]";
    }
    return "[]";
}

}  // namespace lkv::playback
