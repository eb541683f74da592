// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gpx/KmlWriter.h"

#include <vector>

#include "media/Coordinate.h"
#include "media/RecordingTime.h"
#include "platform/text/XmlText.h"
#include "tools/gpx/TrackFixes.h"

namespace lkv {

// Builds a KML document in one string. The constructor opens the Document element, AddTrack
// appends up to two placemarks for a recording, one for its timed fixes and one for its untimed
// ones, and Finish closes the elements and moves the string out, so it comes once and last.
KmlWriter::KmlWriter(std::string_view name) {
    text_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
        "<Document>\n <name>";
    text_ += XmlEscaped(name);
    text_ += "</name>\n";
}

void KmlWriter::AddTrack(std::string_view fileName, const RecordingMetadata& metadata) {
    std::vector<RealFix> timed, untimed;
    // The fixes point into metadata, so both lists are good only while it lives, which covers this
    // call.
    for (const RealFix& fix : RealFixes(metadata)) (fix.point->utcMillis ? timed : untimed).push_back(fix);
    const std::string name = XmlEscaped(fileName);

    if (!timed.empty()) {
        text_ += " <Placemark>\n  <name>" + name + "</name>\n  <gx:Track>\n";
        // A gx:Track pairs its nth when with its nth gx:coord, so both loops must walk the same
        // list in the same order.
        for (const RealFix& fix : timed) text_ += "   <when>" + IsoUtc(*fix.point->utcMillis) + "</when>\n";
        for (const RealFix& fix : timed)
            text_ += "   <gx:coord>" + LongitudeText(*fix.point) + ' ' + LatitudeText(*fix.point) + " 0</gx:coord>\n";
        text_ += "  </gx:Track>\n </Placemark>\n";
    }

    if (!untimed.empty()) {
        text_ += " <Placemark>\n  <name>" + name + "</name>\n  <LineString>\n   <coordinates>\n";
        for (const RealFix& fix : untimed)
            text_ += "    " + LongitudeText(*fix.point) + ',' + LatitudeText(*fix.point) + ",0\n";
        text_ += "   </coordinates>\n  </LineString>\n </Placemark>\n";
    }
    points_ += timed.size() + untimed.size();
}

std::string KmlWriter::Finish() {
    text_ += "</Document>\n</kml>\n";
    return std::move(text_);
}

}  // namespace lkv
