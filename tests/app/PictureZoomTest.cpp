// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and pan of the picture: the crop it makes of the decoded picture, the
// window's wheel, drag and keys, and the video window on the real engine.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cstdlib>

#include "app/video/MovieWndDlg.h"
#include "app/video/PictureZoomControl.h"
#include "app/video/VideoWindowOwner.h"
#include "player/Player.h"
#include "render/HeadlessRenderer.h"
#include "render/PictureZoom.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TestMedia.h"

namespace lkv {
namespace {

// The crop is the frame divided by the factor, placed about the centre, pushed inside the frame,
// with left and top rounded down to even. For 8x about (0.25, 0.75) the size is 240 x 135; left is
// 480 - 120 = 360, and top is 810 - 67.5 = 742.5, which becomes 742.
TEST(PictureZoom, CropIsTheFactorsShareAboutTheCentreInsideThePicture) {
    struct Case {
        PictureZoom zoom;
        QRect crop;
    };
    const QSize frame(1920, 1080);
    // Factors outside 1 to 8 are clamped before the crop is made: 20 gives the same 240 x 135 as 8
    // would, and 0.5 gives the whole frame.
    const Case cases[] = {
        {{1.0, 0.5, 0.5}, {0, 0, 1920, 1080}},
        {{1.0, 0.9, 0.1}, {0, 0, 1920, 1080}},  // no pan at 1x
        {{2.0, 0.5, 0.5}, {480, 270 & ~1, 960, 540}},
        {{4.0, 0.0, 0.0}, {0, 0, 480, 270}},          // pushed back inside
        {{4.0, 1.0, 1.0}, {1440, 810 & ~1, 480, 270}},  // left and top even
        {{8.0, 0.25, 0.75}, {360, 742, 240, 135}},
        {{20.0, 0.5, 0.5}, {840, 472, 240, 135}},  // at most 8x
        {{0.5, 0.5, 0.5}, {0, 0, 1920, 1080}},     // at least 1x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom.factor);
        EXPECT_EQ(ZoomCrop(frame, c.zoom), c.crop) << c.zoom.centreX << "," << c.zoom.centreY;
    }
    // A frame without a size, as before the first decoded picture, gives an empty crop instead of
    // one computed from an invalid size.
    EXPECT_EQ(ZoomCrop(QSize(), {2.0, 0.5, 0.5}), QRect());
}

// The window: 800 x 450 showing a 16:9 picture whole (no bars).
class ZoomControlTest : public ::testing::Test {
  protected:
    // Window and picture have the same 16:9 shape, so window fractions are picture fractions and
    // PicturePoint needs no allowance for bars.
    void SetUp() override { control_.SetGeometry({800, 450}, {1920, 1080}); }
    // Where a window point lies in the whole picture, as fractions.
    QPointF PicturePoint(QPointF at) const {
        const PictureZoom& z = control_.Zoom();
        // The window shows 1/factor of the picture, so a distance from the window's middle shrinks
        // by the factor. At 2x about the centre, x = 600 lies at 0.5 + (0.75 - 0.5) / 2 = 0.625.
        return {z.centreX + (at.x() / 800 - 0.5) / z.factor, z.centreY + (at.y() / 450 - 0.5) / z.factor};
    }
    video::PictureZoomControl control_;
};

TEST_F(ZoomControlTest, WheelZoomsInStepsAboutThePointerWithinOneToEight) {
    const QPointF pointer(600, 150);
    // Taken before the first step, so the later comparison covers the drift of all three steps
    // together and not just of the last call.
    const QPointF under = PicturePoint(pointer);
    ASSERT_TRUE(control_.Wheel(1, pointer));
    EXPECT_DOUBLE_EQ(control_.Zoom().factor, video::PictureZoomControl::kStep);
    ASSERT_TRUE(control_.Wheel(2, pointer));
    EXPECT_NEAR(PicturePoint(pointer).x(), under.x(), 1e-9) << "the point under the pointer moved";
    EXPECT_NEAR(PicturePoint(pointer).y(), under.y(), 1e-9);
    // Far more steps than the range needs: the factor must land on the limit itself, and not on
    // the last power of the step below it.
    for (int i = 0; i < 20; ++i) control_.Wheel(1, pointer);
    EXPECT_DOUBLE_EQ(control_.Zoom().factor, PictureZoom::kMax);
    // The return value tells whether the zoom changed, so a wheel turn at either limit reports
    // false.
    EXPECT_FALSE(control_.Wheel(1, pointer)) << "past 8x nothing changes";
    for (int i = 0; i < 20; ++i) control_.Wheel(-1, pointer);
    // Zooming out about a point off the middle must still end centred, because at 1x the crop has
    // no room to move. An exact compare would catch a leftover in the centre.
    EXPECT_EQ(control_.Zoom(), PictureZoom{}) << "back out to the whole picture, centred";
    EXPECT_FALSE(control_.Wheel(-1, pointer));
}

TEST_F(ZoomControlTest, DragPansTheZoomedPictureWithThePointerAndKeysZoomAboutTheCentre) {
    control_.BeginDrag({100, 100});
    // At 1x the visible part is the whole picture, so a drag has nowhere to go and reports no
    // change.
    EXPECT_FALSE(control_.DragTo({300, 100})) << "the whole picture does not pan";
    control_.EndDrag();
    ASSERT_TRUE(control_.StepAboutCentre(3));
    EXPECT_DOUBLE_EQ(control_.Zoom().centreX, 0.5);
    EXPECT_DOUBLE_EQ(control_.Zoom().centreY, 0.5);
    // The window's middle, and so the picture's middle at this zoom. After the drag the same
    // picture point has to lie under (500, 275).
    const QPointF grabbed = PicturePoint({400, 225});
    control_.BeginDrag({400, 225});
    // The pointer goes 100 right and 50 down, so the centre goes the other way: by 100/800 of the
    // visible width and 50/450 of the visible height.
    ASSERT_TRUE(control_.DragTo({500, 275}));
    EXPECT_NEAR(PicturePoint({500, 275}).x(), grabbed.x(), 1e-9) << "the picture does not follow the pointer";
    EXPECT_NEAR(PicturePoint({500, 275}).y(), grabbed.y(), 1e-9);
    control_.DragTo({-5000, -5000});
    // Half of the visible share, and so the closest the centre may come to an edge. At 2x it would
    // be 0.25, which holds the centre between 0.25 and 0.75.
    const double half = 0.5 / control_.Zoom().factor;
    EXPECT_DOUBLE_EQ(control_.Zoom().centreX, 1.0 - half) << "panned past the edge";
    EXPECT_DOUBLE_EQ(control_.Zoom().centreY, 1.0 - half);
    control_.EndDrag();
    // Once the drag has ended, pointer moves no longer pan and report no change.
    EXPECT_FALSE(control_.DragTo({0, 0}));
}

// A main window reduced to fixed answers: a player is there and visible, and the full screen and
// panel requests do nothing.
class Owner : public VideoWindowOwner {
  public:
    bool HasPlayer() const override { return true; }
    bool PlayerVisible() const override { return true; }
    void SetFullScreen(int, int) override {}
    int FullScreenMonitorHeight() const override { return 1080; }
    void RevealControlPanel(QWidget*) override {}
};

// The video window on the engine: the wheel zooms the paused picture, 0
// shows the whole of it again, + and - step about the centre.
TEST(VideoWindowZoom, WheelAndKeysZoomThePausedPicture) {
    // The last argument 0 keeps a value already set by the caller, so the test can still be run
    // with real sound. The Qt platform below is treated alike, and must be chosen before
    // QApplication is built.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    // QApplication keeps using argc and argv, so they are locals declared ahead of it and outlive
    // it.
    char name[] = "lkv_app_video_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    Owner owner;
    MovieWndDlg window;
    window.SetOwner(&owner, 0);
    window.resize(640, 480);
    // The factory puts a HeadlessRenderer where the engine would otherwise draw, which is what
    // lets the test count presents below.
    ASSERT_TRUE(InitEngine(&window, nullptr, [](int) { return std::make_unique<HeadlessRenderer>(); }));
    const auto file = test::ShortClip();
    VideoState* player = OpenPlayer(file.parent_path(), file.filename().string());
    ASSERT_NE(player, nullptr);
    SetVisible(player, true);
    Resume(player);
    // One picture has to be shown before the pause; otherwise there would be nothing on screen to
    // zoom and draw again.
    ASSERT_TRUE(test::PumpUntil([&] { return GetPlayerStats(player).picturesShown > 0; }, 10000));
    HoldPaused(player);
    // A borrowed pointer: it is used only while the engine runs, before ShutdownEngine.
    auto* screen = dynamic_cast<HeadlessRenderer*>(EngineRenderer(0).get());
    ASSERT_NE(screen, nullptr);

    // The pointer is at a quarter of the 640 x 480 window, left of and above the middle, so the
    // centre must move below 0.5 both ways. Qt counts 120 per wheel notch, so 240 is two notches
    // in.
    QWheelEvent wheel(QPointF(160, 120), window.mapToGlobal(QPointF(160, 120)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Read before the event is sent, so that a repaint made while the event is handled counts too.
    const std::size_t presents = screen->PresentCount();
    QApplication::sendEvent(&window, &wheel);
    const PictureZoom zoomed = GetPictureZoom(player);
    EXPECT_GT(zoomed.factor, 1.0);
    EXPECT_LT(zoomed.centreX, 0.5) << "not about the pointer";
    EXPECT_LT(zoomed.centreY, 0.5);
    // No new picture arrives while paused, so a rising count means the held one was drawn again
    // with the new crop.
    EXPECT_TRUE(test::PumpUntil([&] { return screen->PresentCount() > presents; }, 5000)) << "the paused picture stayed";

    QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
    QApplication::sendEvent(&window, &zero);
    EXPECT_EQ(GetPictureZoom(player), PictureZoom{});
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
    QApplication::sendEvent(&window, &plus);
    EXPECT_DOUBLE_EQ(GetPictureZoom(player).factor, video::PictureZoomControl::kStep);
    EXPECT_DOUBLE_EQ(GetPictureZoom(player).centreX, 0.5);
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QApplication::sendEvent(&window, &minus);
    // One step out undoes one step in. Zoomed() is asked here instead of an exact compare with the
    // default zoom.
    EXPECT_FALSE(GetPictureZoom(player).Zoomed());

    // The player is closed before the engine. The window outlives both, since it is destroyed only
    // at the end of the scope.
    ClosePlayer(player);
    ShutdownEngine();
}

}  // namespace
}  // namespace lkv
