// SPDX-License-Identifier: GPL-3.0-or-later
// The raster renderer: brightness at upload, picture indexes, letterboxing,
// overlays, the lost-output state and the widget output.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "render/HeadlessRenderer.h"
#include "render/WidgetRenderer.h"

namespace lkv {
namespace {

// Takes pictures along the renderer's whole path: upload to an index, display from it, then read
// back the bare surface by grabbing or the composed scene with its overlays. The fixture's
// headless renderer serves the picture and overlay tests, while the widget tests give a
// WidgetRenderer a window and sample what was painted there. The order is fixed: initialise,
// create the surface, upload, display, and only then grab. The uploaded pictures are of one colour
// each, so a few sampled pixels are enough to judge them.
constexpr int kW = 640;
constexpr int kH = 480;

class RendererTest : public ::testing::Test {
  protected:
    // Each test gets a new fixture object and so a new renderer, which keeps a forced device loss
    // in one test from reaching the next.
    void SetUp() override {
        ASSERT_EQ(renderer_.Initialize(nullptr, true), kRenderOk);
        ASSERT_EQ(renderer_.CreateVideoSurface(kW, kH, SurfaceFormat::kBgra32), kRenderOk);
    }

    // Bytes are laid down in the memory order blue, green, red, alpha that kBgra32 uses. Rows
    // follow each other without padding, so the pitch is kW * 4.
    static std::vector<std::uint8_t> Filled(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
        std::vector<std::uint8_t> pixels(std::size_t(kW) * kH * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = b;
            pixels[i + 1] = g;
            pixels[i + 2] = r;
            pixels[i + 3] = a;
        }
        return pixels;
    }

    HeadlessRenderer renderer_;
};


// Brightness saturates instead of wrapping: 250 + 20 gives 255, not 14, and 20 - 30 gives 0. The
// fourth byte is alpha and keeps its value, as 77 does in the first case and 0 in the last.
TEST_F(RendererTest, BrightnessIsAddedToColourBytesAndClamped) {
    struct Case {
        int brightness;
        std::uint8_t in[4];
        std::uint8_t out[4];
    };
    const Case cases[] = {
        {20, {250, 10, 128, 77}, {255, 30, 148, 77}},
        {-30, {20, 100, 255, 255}, {0, 70, 225, 255}},
        {0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {255, {0, 1, 200, 0}, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        const auto pixels = Filled(c.in[0], c.in[1], c.in[2], c.in[3]);
        ASSERT_EQ(renderer_.UploadPicture(0, pixels.data(), nullptr, nullptr, c.brightness), kRenderOk);
        ASSERT_EQ(renderer_.DisplayPicture(0), kRenderOk);
        GrabbedPicture grabbed;
        ASSERT_EQ(renderer_.GrabPicture(grabbed), kRenderOk);
        ASSERT_EQ(grabbed.pixels.size(), pixels.size());
        EXPECT_EQ(grabbed.width, kW);
        EXPECT_EQ(grabbed.height, kH);
        EXPECT_EQ(grabbed.pitch, kW * 4);
        // Samples the first pixel, the last one, and the one at column 321 of row 200, so a
        // conversion that stops short or skips an edge is noticed.
        for (std::size_t at : {std::size_t(0), grabbed.pixels.size() - 4, std::size_t(4 * (kW * 200 + 321))})
            for (int i = 0; i < 4; ++i) EXPECT_EQ(grabbed.pixels[at + i], c.out[i]) << at << " byte " << i;
    }
}

TEST_F(RendererTest, PicturesAreShownByIndexAndIndexesReset) {
    GrabbedPicture grabbed;
    EXPECT_EQ(renderer_.GrabPicture(grabbed), kRenderNoPicture);
    // With nothing displayed yet there is nothing to repeat, so no presentation is counted.
    renderer_.PresentAgain();
    EXPECT_EQ(renderer_.PresentCount(), 0u);

    const auto red = Filled(0, 0, 255, 255);
    const auto blue = Filled(255, 0, 0, 255);
    renderer_.UploadPicture(0, red.data(), nullptr, nullptr, 0);
    renderer_.UploadPicture(1, blue.data(), nullptr, nullptr, 0);
    // Both indexes hold a picture and the one uploaded to index 1 is asked for. Reading back blue
    // therefore shows that the index decides.
    renderer_.DisplayPicture(1);
    renderer_.PresentAgain();
    const auto records = renderer_.Records();
    ASSERT_EQ(records.size(), 2u);
    // DisplayPicture records a new picture, while PresentAgain records the same pixels again,
    // hence the equal checksums but different flags.
    EXPECT_TRUE(records[0].newPicture);
    EXPECT_FALSE(records[1].newPicture);
    EXPECT_EQ(records[0].checksum, records[1].checksum);
    EXPECT_EQ(renderer_.LastShownIndex(), 1);
    ASSERT_EQ(renderer_.GrabPicture(grabbed), kRenderOk);
    EXPECT_EQ(grabbed.pixels[0], 255);  // blue byte of BGRA

    // The reset forgets which picture was shown, so grabbing fails again and PresentAgain leaves
    // the count at the 2 reached before.
    renderer_.ResetPictureIndexes();
    EXPECT_EQ(renderer_.GrabPicture(grabbed), kRenderNoPicture);
    renderer_.PresentAgain();
    EXPECT_EQ(renderer_.PresentCount(), 2u);
    // Indexes 0 and 1 are accepted above; 2 is the first one out of range.
    EXPECT_EQ(renderer_.DisplayPicture(2), kRenderInvalidCall);
    EXPECT_EQ(renderer_.UploadPicture(0, nullptr, nullptr, nullptr, 0), kRenderInvalidPointer);
}

TEST_F(RendererTest, LostOutputFailsUploads) {
    const auto pixels = Filled(1, 2, 3, 255);
    EXPECT_FALSE(renderer_.IsDeviceLost());
    renderer_.ForceDeviceLost();
    // The index and pixels are valid, so the lost output alone causes this failure.
    EXPECT_EQ(renderer_.UploadPicture(0, pixels.data(), nullptr, nullptr, 0), kRenderDeviceLost);
    EXPECT_TRUE(renderer_.IsDeviceLost());
}

// A picture handed over in an image is shared, not copied, yet what the
// caller writes into that image afterwards never reaches the screen.
TEST_F(RendererTest, SharedPictureIsKeptFromTheCallersLaterWrites) {
    // The shared field tells whether the caller's image must still have a second owner of its
    // buffer after the upload.
    struct Case {
        int brightness;
        QRgb uploaded;
        QRgb shown;
        bool shared;
    };
    const Case cases[] = {
        {0, qRgba(200, 100, 50, 77), qRgba(200, 100, 50, 77), true},
        {20, qRgba(250, 100, 50, 255), qRgba(255, 120, 70, 255), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        QImage picture(kW, kH, QImage::Format_ARGB32);
        picture.fill(c.uploaded);
        ASSERT_EQ(renderer_.UploadSharedPicture(1, picture, c.brightness), kRenderOk);
        // QImage counts the owners of its buffer. At brightness 0 the renderer can hold the
        // caller's buffer as it is; at 20 it needs altered bytes, so it keeps a buffer of its own
        // and the caller's image stays detached.
        EXPECT_EQ(!picture.isDetached(), c.shared);
        // QImage copies on write: fill() first gives this image a new buffer if the old one is
        // shared, and the renderer goes on holding the old pixels.
        picture.fill(qRgba(0, 0, 255, 255));  // the caller's next picture
        ASSERT_EQ(renderer_.DisplayPicture(1), kRenderOk);
        GrabbedPicture grabbed;
        ASSERT_EQ(renderer_.GrabPicture(grabbed), kRenderOk);
        // This image is only a view of grabbed.pixels, so grabbed has to outlive it.
        const QImage shown(grabbed.pixels.data(), grabbed.width, grabbed.height, grabbed.pitch, QImage::Format_ARGB32);
        EXPECT_EQ(shown.pixel(0, 0), c.shown);
        EXPECT_EQ(shown.pixel(kW - 1, kH - 1), c.shown);
        // Alpha 77 reaches the scene unchanged too, so the picture replaces what lies beneath it
        // and is not blended.
        EXPECT_EQ(renderer_.LastScene().pixel(kW / 2, kH / 2), c.shown);
    }
    EXPECT_EQ(renderer_.UploadSharedPicture(0, QImage(kW, kH, QImage::Format_RGB16), 0), kRenderInvalidCall);
    // Any size the engine converted to is taken, up to the largest side.
    QImage half(kW / 2, kH, QImage::Format_ARGB32);
    half.fill(qRgba(1, 2, 3, 255));
    EXPECT_EQ(renderer_.UploadSharedPicture(0, half, 0), kRenderOk);
    ASSERT_EQ(renderer_.DisplayPicture(0), kRenderOk);
    // The scene takes the size of the shown picture, here 320x480, and not that of the 640x480
    // surface.
    EXPECT_EQ(renderer_.LastScene().size(), half.size());
    // A width of 8193 is enough for a refusal, however small the height.
    EXPECT_EQ(renderer_.UploadSharedPicture(0, QImage(8193, 8, QImage::Format_ARGB32), 0), kRenderInvalidCall);
    EXPECT_EQ(renderer_.UploadSharedPicture(2, QImage(kW, kH, QImage::Format_ARGB32), 0), kRenderInvalidCall);
    // Kept for the end because uploads fail once the output is lost.
    renderer_.ForceDeviceLost();
    EXPECT_EQ(renderer_.UploadSharedPicture(0, QImage(kW, kH, QImage::Format_ARGB32), 0), kRenderDeviceLost);
}

// TargetRect is static and depends only on its arguments, so no renderer is set up.
TEST(TargetRect, StretchFillsElseKeepsTheAspectRatioCentred) {
    struct Case {
        QSize client;
        bool stretch;
        QRect expected;
    };
    // The smaller of the two scales wins. For 1000x600 these are 1000 / 640 = 1.5625 and 600 / 480
    // = 1.25, so the picture becomes 800x600 and the spare 200 columns are split into 100 on each
    // side. For 640x640 the scale is 1, leaving 160 rows, 80 of them above.
    const Case cases[] = {
        {{960, 720}, true, {0, 0, 960, 720}},   {{1000, 500}, true, {0, 0, 1000, 500}},
        {{960, 720}, false, {0, 0, 960, 720}},  {{1000, 600}, false, {100, 0, 800, 600}},  // pillarbox
        {{640, 640}, false, {0, 80, 640, 480}},                                            // letterbox
    };
    for (const Case& c : cases)
        EXPECT_EQ(RasterRenderer::TargetRect(c.client, QSize(kW, kH), c.stretch), c.expected)
            << c.client.width() << "x" << c.client.height() << " stretch " << c.stretch;
}

TEST_F(RendererTest, OverlaysAreReplacedByIdAndDrawnInIdOrder) {
    renderer_.AddRectangle(3, 10, 10, 20, 20, 1, 0x0000FF, 255);
    renderer_.AddRectangle(3, 30, 30, 40, 40, 1, 0x00FF00, 128);
    ASSERT_EQ(renderer_.Store().Count(), 1u);
    // The second rectangle took the place of the first. Its opacity 128 is 0x80 and goes into the
    // top byte above 0x00FF00, which gives 0x8000FF00.
    EXPECT_EQ(renderer_.Store().Find(3)->Colour(), 0x8000FF00u);
    // Removing an id that is not stored changes nothing.
    renderer_.RemoveOverlay(77);
    EXPECT_EQ(renderer_.Store().Count(), 1u);

    const OverlayPoint triangle[] = {{1, 1}, {50, 1}, {25, 40}};
    renderer_.AddPolygon(4, triangle, 1, 0xFFFFFF, 255);
    const auto* polygon = dynamic_cast<const PolylineOverlay*>(renderer_.Store().Find(4));
    ASSERT_NE(polygon, nullptr);
    // Three corners give four path points, because the first is repeated at the end to close the
    // outline.
    ASSERT_EQ(polygon->Path().size(), 4);
    EXPECT_EQ(polygon->Path().first(), polygon->Path().last());

    // Two opaque squares over the same spot: the higher id is drawn last.
    renderer_.RemoveAllOverlays();
    const std::vector<std::uint8_t> red(16 * 16 * 4, 0);
    std::vector<std::uint8_t> square(16 * 16 * 4);
    for (std::size_t i = 0; i < square.size(); i += 4) square[i + 2] = 255, square[i + 3] = 255;  // red
    std::vector<std::uint8_t> green(square.size());
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = 255, green[i + 3] = 255;
    // Id 9 is added before id 2, so drawing in order of insertion would leave red on top. Green at
    // (108, 108), inside both squares, shows that the id decides.
    renderer_.AddBitmap(9, 16, 16, green, 255, 100, 100);
    renderer_.AddBitmap(2, 16, 16, square, 255, 100, 100);
    const auto black = Filled(0, 0, 0, 255);
    renderer_.UploadPicture(0, black.data(), nullptr, nullptr, 0);
    renderer_.DisplayPicture(0);
    const QImage scene = renderer_.LastScene();
    EXPECT_EQ(QColor(scene.pixel(108, 108)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(scene.pixel(5, 5)), QColor(0, 0, 0));
    // The picture itself stays bare: grabbing gives the surface.
    GrabbedPicture grabbed;
    renderer_.GrabPicture(grabbed);
    // The offset leads to the green byte of the same pixel; it is still the 0 of the black upload
    // although the scene is green there.
    EXPECT_EQ(grabbed.pixels[(108 * kW + 108) * 4 + 1], 0);
    // A bitmap with too few pixels is not taken.
    renderer_.AddBitmap(5, 16, 16, std::span(red).first(10), 255, 0, 0);
    // The call passes 10 bytes where 16 x 16 pixels of 4 bytes need 1024, so id 5 is not stored.
    EXPECT_EQ(renderer_.Store().Find(5), nullptr);
}

TEST_F(RendererTest, WidgetRendererPaintsTheLastPictureAndNoticesAGoneWindow) {
    WidgetRenderer widgetRenderer;
    // Unlike the headless renderer in the fixture, this one cannot start without a window.
    EXPECT_EQ(widgetRenderer.Initialize(nullptr, true), kRenderInvalidCall);
    // Held by pointer so that the test can destroy the window while the renderer still exists.
    auto window = std::make_unique<QWidget>();
    window->resize(320, 240);
    ASSERT_EQ(widgetRenderer.Initialize(window.get(), true), kRenderOk);
    ASSERT_EQ(widgetRenderer.CreateVideoSurface(kW, kH, SurfaceFormat::kBgra32), kRenderOk);
    widgetRenderer.SetStretch(false);
    window->resize(400, 240);  // wider than 4:3: pillarbox of 40 pixels each side
    const auto orange = Filled(0, 128, 255, 255);
    ASSERT_EQ(widgetRenderer.UploadPicture(1, orange.data(), nullptr, nullptr, 0), kRenderOk);
    ASSERT_EQ(widgetRenderer.DisplayPicture(1), kRenderOk);
    // grab() paints the widget at once, so no event loop has to run before the pixels are sampled.
    const QImage shot = window->grab().toImage();
    // Logical points in the grab's device pixels (ctest also runs this on a scaled screen).
    auto at = [&shot](int x, int y) { return QColor(shot.pixel((QPointF(x, y) * shot.devicePixelRatio()).toPoint())); };
    EXPECT_GE(widgetRenderer.PaintCount(), 1u);
    EXPECT_EQ(at(200, 120), QColor(255, 128, 0));
    // In a 400x240 window the picture is 320 wide and covers columns 40 to 359. So 355 is just
    // inside its right edge, while 10 and 365 below fall in the bars.
    EXPECT_EQ(at(355, 235), QColor(255, 128, 0)) << "the picture fills the whole area";
    EXPECT_EQ(at(10, 120), QColor(0, 0, 0));
    EXPECT_EQ(at(365, 120), QColor(0, 0, 0));

    // The widget keeps the shown picture, not the caller's image it came in.
    QImage green(kW, kH, QImage::Format_ARGB32);
    green.fill(qRgb(0, 200, 0));
    ASSERT_EQ(widgetRenderer.UploadSharedPicture(0, green, 0), kRenderOk);
    ASSERT_EQ(widgetRenderer.DisplayPicture(0), kRenderOk);
    green.fill(qRgb(0, 0, 200));
    const QImage again = window->grab().toImage();
    EXPECT_EQ(QColor(again.pixel((QPointF(200, 120) * again.devicePixelRatio()).toPoint())), QColor(0, 200, 0));

    // The window goes first. The renderer must notice this and report a lost device instead of
    // using the deleted widget.
    window.reset();
    EXPECT_EQ(widgetRenderer.UploadPicture(0, orange.data(), nullptr, nullptr, 0), kRenderDeviceLost);
    EXPECT_TRUE(widgetRenderer.IsDeviceLost());
}

// The stretch may go straight into the window's pixels: it lands exactly on
// the video window, and a widget beside or above it keeps its own.
TEST_F(RendererTest, StretchedPictureLandsOnTheVideoWindowOnly) {
    // The offscreen screen's grab of the window's pixels ignores a scale factor.
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 1.0) GTEST_SKIP() << "scaled screen";
    struct Case {
        const char* name;
        QRect other;  // a red widget raised above the video window
    };
    // The video window covers columns 30 to 349 and rows 20 to 259. The first widget starts at
    // column 350, directly beside its right edge; the second lies wholly inside it.
    const Case cases[] = {{"beside", QRect(350, 20, 40, 40)}, {"above", QRect(200, 100, 100, 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget top;
        top.resize(400, 300);
        auto* video = new QWidget(&top);
        video->setGeometry(30, 20, 320, 240);
        auto* other = new QWidget(&top);
        other->setGeometry(c.other);
        other->setAutoFillBackground(true);
        QPalette red = other->palette();
        red.setColor(QPalette::Window, QColor(255, 0, 0));
        other->setPalette(red);
        other->raise();
        WidgetRenderer widgetRenderer;
        ASSERT_EQ(widgetRenderer.Initialize(video, true), kRenderOk);
        ASSERT_EQ(widgetRenderer.CreateVideoSurface(kW, kH, SurfaceFormat::kBgra32), kRenderOk);
        widgetRenderer.SetStretch(true);
        top.show();
        QCoreApplication::processEvents();
        top.repaint();

        QImage green(kW, kH, QImage::Format_ARGB32);
        green.fill(qRgb(0, 200, 0));
        ASSERT_EQ(widgetRenderer.UploadSharedPicture(0, green, 0), kRenderOk);
        ASSERT_EQ(widgetRenderer.DisplayPicture(0), kRenderOk);
        // Taken after the window's first paints, so that the loop below waits for one that follows
        // DisplayPicture.
        const std::size_t paints = widgetRenderer.PaintCount();
        for (int i = 0; i < 100 && widgetRenderer.PaintCount() == paints; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GT(widgetRenderer.PaintCount(), paints);
        // Grabbing from the screen reads the pixels as they stand. QWidget::grab() would paint the
        // widgets afresh and so hide a stretch that had run over a neighbour.
        const QImage shot = top.screen()->grabWindow(top.winId()).toImage();
        auto at = [&shot](int x, int y) { return QColor(shot.pixel(x, y)); };
        EXPECT_EQ(at(30, 20), QColor(0, 200, 0));
        // The last pixel of the video window: 30 + 320 - 1 = 349 and 20 + 240 - 1 = 259.
        EXPECT_EQ(at(349, 259), QColor(0, 200, 0));
        EXPECT_EQ(at(c.other.center().x(), c.other.center().y()), QColor(255, 0, 0)) << "painted over";
        // In the first case this is column 350, where a stretch one column too wide would show.
        EXPECT_EQ(at(c.other.left(), c.other.top() + 1), QColor(255, 0, 0)) << "painted over";
    }
}

}  // namespace
}  // namespace lkv
