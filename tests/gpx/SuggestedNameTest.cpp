// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog's first name for an export: the recordings' times, else the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tools/gpx/TrackExport.h"

namespace lkv {
namespace {

namespace fs = std::filesystem;

TEST(SuggestedTrackName, NamesTheSpanOfTheRecordingsOrTheCard) {
    const struct {
        std::vector<fs::path> recordings;
        TrackFormat format;
        fs::path expected;
    } cases[] = {
        {{"/card/R260812_083000fn.mp4"}, TrackFormat::kGpx, "2026-08-12_083000.gpx"},
        // Rows in any order: the first start to the last one, the day once.
        {{"/card/Normal/R260812_083110fn.mp4", "/card/R260812_083000fn.mp4", "/card/Event/R260812_083050fe.mp4"},
         TrackFormat::kKml,
         "2026-08-12_083000-083110.kml"},
        {{"/card/R260812_235950fn.mp4", "/card/R260813_000010fn.mp4"},
         TrackFormat::kCsv,
         "2026-08-12_235950-2026-08-13_000010.csv"},
        // No time in the names: the card's folder, above Event or Normal.
        {{"/media/LKV20CARD/Event/parking.mov"}, TrackFormat::kGpx, "LKV20CARD.gpx"},
        {{"/media/LKV20CARD/clip.mov", "/media/LKV20CARD/other.mov"}, TrackFormat::kKml, "LKV20CARD.kml"},
        {{"relative.mov"}, TrackFormat::kGpx, "track.gpx"},
        {{}, TrackFormat::kCsv, "track.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        EXPECT_EQ(SuggestedTrackName(c.recordings, c.format), c.expected);
    }
}

}  // namespace
}  // namespace lkv
