// SPDX-License-Identifier: GPL-3.0-or-later
// A clip with the moment burned into a new encoding: the band with the date,
// speed and position is in the picture, the rest is the recording's picture,
// and the clip starts exactly where asked.

#include "tools/clip/ClipSave.h"

#include "media/RecordingTime.h"

#include "tests/support/CameraFile.h"
#include "tests/support/FfmpegClip.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace lkv {
namespace {

using namespace lkv::test;

// Has ffmpeg write the one frame at the given second to a PNG and loads that. The -ss stands
// before -i, so it seeks in the input file. A failed run is recorded but doesn't stop the test.
QImage FrameAt(const std::filesystem::path& file, double seconds, const std::filesystem::path& png) {
    const ProcessResult r = RunProcess({"ffmpeg", "-v", "error", "-y", "-ss", std::to_string(seconds), "-i",
                                        file.string(), "-frames:v", "1", png.string()},
                                       {.output = Stream::Discard, .errors = Stream::Capture});
    EXPECT_TRUE(r.Succeeded()) << r.errors;
    return QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
}

// Mean absolute difference of the grey levels within a rectangle.
double Difference(const QImage& a, const QImage& b, const QRect& area) {
    // Both images must cover the area.
    double sum = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=; the loops
    // visit exactly the width times height pixels that the sum is divided by.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / double(area.width() * area.height());
}

TEST(ClipBurnIn, TheMomentIsDrawnIntoThePictureFromTheExactStart) {
    TempDir dir;
    const auto plain = dir / "plain.mp4";
    MakeFfmpegClip(plain, {.width = 640, .height = 360, .fps = 10, .seconds = 4.0});
    SideData side;
    for (int s = 0; s < 4; ++s) {
        // Second s has its own latitude and its own speed, so a value read later tells which
        // second it came from. The fix's 10 knots differ from the speed figures of 50 and up,
        // which shows which of the two the overlay prints.
        side.gpsSentences.push_back(RmcSentence('A', 35.0 + 0.001 * s, 139.0, 10));
        side.speeds.push_back(50 + s);
    }
    const auto recording = dir / "R260812_083000fn.mp4";
    WriteBytes(recording, GraftCameraBoxes(ReadBytes(plain), side));

    const auto clip = dir / "out.mp4";
    // The recording's second 0 is 08:30:00, and 1.5 lies inside a second on purpose: the clip has
    // to start there all the same.
    const ClipSaveResult r =
        SaveClip({.sources = {{recording, 0, 4}}, .fromSeconds = 1.5, .toSeconds = 3.5, .out = clip, .burnIn = true,
                  .firstSourceClock = WallClockSeconds({2026, 8, 12, 8, 30, 0})});
    ASSERT_EQ(r.status, ClipSaveStatus::kSaved) << r.error;
    EXPECT_DOUBLE_EQ(r.startSeconds, 1.5);  // no key frame needed
    // The tolerance is one and a half frames at 10 frames a second.
    EXPECT_NEAR(r.seconds, 2.0, 0.15);

    // The same moment in both files: 0.5 s into a clip that starts at 1.5 is second 2.0 of the
    // recording.
    const QImage source = FrameAt(recording, 2.0, dir / "source.png");
    const QImage burned = FrameAt(clip, 0.5, dir / "burned.png");
    ASSERT_EQ(burned.size(), source.size());
    // 22 rows, as the division drops the half. The band is then rows 338 to 359, and the picture
    // is compared over rows 40 to 297, well clear of it.
    const int band = 360 / 16;
    EXPECT_LT(Difference(source, burned, QRect(0, 40, 640, 360 - band - 80)), 6);  // the picture, re-encoded
    EXPECT_GT(Difference(source, burned, QRect(0, 360 - band, 640, band)), 20);    // the band
    RecordingMetadata m;
    ASSERT_TRUE(ReadRecordingMetadata(m, clip));
    // Seconds 1 and 2 of the recording, 50 + 1 and 50 + 2.
    EXPECT_EQ(m.speedValues, (std::vector<std::int32_t>{51, 52}));

    // This request is never saved; it only gives OverlayLine its clock and units, while the values
    // come from the side data just read.
    ClipRequest request{.sources = {{recording, 0, 4}}, .fromSeconds = 1, .toSeconds = 3, .out = clip,
                        .firstSourceClock = WallClockSeconds({2026, 8, 12, 8, 30, 0})};
    // 08:30:00 plus the start at 1 s plus 0.4 s is still second 01, and the clip's first entry
    // gives 51 km/h.
    EXPECT_EQ(OverlayLine(request, m, 0.4, 1.0), "2026-08-12 08:30:01   51 km/h   35.001000, 139.000000");
    request.speedUnit = "mph";
    request.unitsPerKmh = 1 / 1.609344;
    // One second in, the second entry applies: 52 / 1.609344 is 32.3, shown as 32.
    EXPECT_EQ(OverlayLine(request, m, 1.0, 1.0), "2026-08-12 08:30:02   32 mph   35.002000, 139.000000");
    EXPECT_EQ(OverlayLine(request, m, 5.0, 1.0), "2026-08-12 08:30:06");  // beyond its side data
}

}  // namespace
}  // namespace lkv

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the QGuiApplication is constructed, so this has to come
    // first. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
