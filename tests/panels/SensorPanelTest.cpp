// SPDX-License-Identifier: GPL-3.0-or-later
// The G-sensor panel over the resource module's own skin: its geometry, the
// trace of a camera file as the reader decodes it, the seek clicks, the keys,
// and how the panel looks with a trace loaded.

#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "panels/graph/C2DPushGraph.h"
#include "panels/sensor/SensorDlg.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "panels/graph/ReadoutText.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/store/ResStorage.h"
#include "skin/store/UiText.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/CameraFile.h"
#include "tests/support/ModuleSkin.h"
#include "tests/support/MessageProbe.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

namespace lkv {
namespace {

// Exercises the sensor panel from skin layout to painted pixels. The fixture opens the resource
// module, builds a skin source on it, lays out one SensorDlg and registers a message probe as the
// main view. Tests then drive the panel through its own calls or through Qt events, and read the
// outcome from the graph's state, from the messages the probe recorded or from a grabbed image.
// Samples enter through LoadTrace, which turns them into three integer series that the graph maps
// onto its plot. The set-up order matters, because each layer is built on the one before it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SensorPanelTest : public test::WithApp, public ::testing::Test {
  protected:
    void SetUp() override {
        skin = std::make_unique<test::ModuleSkin>(kLangEnglish);
        source = &skin->source();
        panel = std::make_unique<SensorDlg>();
        panel->LayoutFromSkin(*source, [this](ids::StringId id) {
            return QString::fromStdString(LoadModuleText(&skin->module(), id, skin->language()));
        });
        SetMainViewHandle(&mainView);
    }
    void TearDown() override { SetMainViewHandle(nullptr); }

    // Waits until the window is really exposed, so that clicks, childAt and grabs work on a
    // laid-out, visible panel. The ASSERT returns from this helper only, not from the calling
    // test.
    void Show() {
        panel->move(40, 40);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    C2DPushGraph& graph() const { return *panel->graph(); }
    // Returns copies in the order of arrival, so a result stays valid after mainView.received is
    // cleared.
    std::vector<WindowMessage> Received(msg::MessageId number) const {
        std::vector<WindowMessage> out;
        for (const WindowMessage& m : mainView.Messages())
            if (m.number == number) out.push_back(m);
        return out;
    }

    std::unique_ptr<test::ModuleSkin> skin;  // English: no JAPAN.DAT, an en_US locale
    const SkinSource* source = nullptr;
    test::MessageProbe mainView;
    std::unique_ptr<SensorDlg> panel;
};

// Maps the control's own origin instead of using geometry(), which is relative to the direct
// parent; the result is therefore right for a nested control too. The panel must be an ancestor of
// the control, as mapTo requires.
QRect ControlRectIn(const QWidget* control, const QWidget* panel) {
    return QRect(control->mapTo(panel, QPoint(0, 0)), control->size());
}

TEST_F(SensorPanelTest, DockedGeometryComesFromTheSkin) {
    Show();
    EXPECT_EQ(panel->size(), QSize(290, 170));
    EXPECT_EQ(graph().geometry(), QRect(8, 26, 274, 112));
    EXPECT_EQ(graph().plotRect(), (Rect{2, 2, 272, 110}));  // in the graph's coordinates
    const std::array<Rect, 3> readouts = {Rect{36, 144, 94, 162}, Rect{128, 144, 186, 162}, Rect{220, 144, 278, 162}};
    EXPECT_EQ(graph().readoutRects(), readouts);  // in the panel's coordinates, below the graph

    QWidget* face = panel->Control(SensorDlg::kFace);
    QWidget* close = panel->Control(SensorDlg::kClose);
    ASSERT_TRUE(face && close);
    EXPECT_EQ(ControlRectIn(face, panel.get()), QRect(0, 0, 290, 170));
    EXPECT_EQ(ControlRectIn(close, panel.get()), QRect(264, 3, 20, 18));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close"));  // string 198, short enough for one line

    // The graph lies on the face; the read-outs let presses through to it,
    // so that dragging there moves the panel.
    EXPECT_EQ(panel->childAt(QPoint(100, 80)), &graph());
    // (40, 150) lies inside the first read-out, {36, 144, 94, 162}, yet the face is what childAt
    // finds there.
    EXPECT_EQ(panel->childAt(QPoint(40, 150)), face);

    // The scale spans 0 to 8000000, which leaves 4000000, the value of a zero reading, exactly
    // half-way up the plot.
    EXPECT_EQ(graph().scale().peekTop, 8000000);
    EXPECT_EQ(graph().scale().peekBottom, 0);
    EXPECT_EQ(graph().scale().valueOffset, 0);
    ASSERT_EQ(graph().lines().size(), 3u);
    // Index, lineId and colour must agree, since other checks pick a series by its index: 0 is X
    // in green, 1 is Y in red, 2 is Z in blue.
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(graph().lines()[i].lineId, i);
        EXPECT_EQ(graph().lines()[i].colour, SensorDlg::kAxisColours[i]);
    }
    EXPECT_EQ(SensorDlg::kAxisColours[0], MakeColorRef(0, 255, 0));
    EXPECT_EQ(SensorDlg::kAxisColours[1], MakeColorRef(255, 0, 0));
    EXPECT_EQ(SensorDlg::kAxisColours[2], MakeColorRef(0, 0, 255));
}

// A damaged camera file: the reader passes NaN and huge readings through as
// they are stored.
TEST_F(SensorPanelTest, TraceOfACameraFileIsScaledAndFollowed) {
    const std::vector<GSensorSample> written = {
        {0.0f, 0.0f, 0.0f},    {1.0f, -1.0f, 0.5f},   {4.5f, -4.5f, 2.0f},
        {kNaN, 1e30f, -1e30f}, {0.25f, -0.25f, 1.0f}, {-2.0f, 3.0f, -3.0f},
    };
    test::TempDir dir;
    const std::filesystem::path file = dir / "2026_0101_120000_fn.mp4";
    {
        // The inner block closes the stream, and so flushes it, before the reader opens the file.
        const test::Bytes bytes = test::MakeCameraFile({.gpsSentences = {}, .gsensor = written, .speeds = {}});
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    RecordingMetadata metadata;
    ASSERT_TRUE(ReadRecordingMetadata(metadata, file));
    ASSERT_EQ(metadata.gsensorCount, 6);
    // Makes sure that the NaN survived the reading; otherwise the NaN case below would pass
    // without being tested. It needs isnan because NaN compares unequal even to itself.
    ASSERT_TRUE(std::isnan(metadata.gsensorSamples[3].x));

    // Values other than zero, so that the zeros found after loading can only come from LoadTrace.
    panel->ShowCursor(70);
    panel->ShowReadouts(9, 9, 9);
    ASSERT_TRUE(panel->LoadTrace(std::span(metadata.gsensorSamples.data(), std::size_t(metadata.gsensorCount))));
    EXPECT_EQ(graph().cursorPosition(), 0);
    EXPECT_EQ(graph().readoutValues(), (std::array<float, 3>{0, 0, 0}));

    // Each reading is limited to -4..4 and becomes 4000000 + reading * 1000000. So 1.0 gives
    // 5000000, -2.0 gives 2000000, and 4.5 is cut to 4 and gives 8000000. NaN counts as 0 and
    // gives 4000000, while 1e30 and -1e30 end at the two limits.
    const std::vector<int> expected[3] = {
        {4000000, 5000000, 8000000, 4000000, 4250000, 2000000},
        {4000000, 3000000, 0, 8000000, 3750000, 7000000},
        {4000000, 4500000, 6000000, 0, 5000000, 1000000},
    };
    ASSERT_EQ(graph().lines().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(graph().lines()[i].magnitudes, expected[i]) << "series " << i;

    // Where they are drawn: 0 on the middle line (bottom - 54), 1.0 at
    // bottom - 67, the limits on the plot's top and bottom edges.
    const Rect plot = graph().plotRect();
    // Runs the stored magnitudes through SeriesPolyline with the graph's own plot and scale, so
    // positions can be checked without painting.
    const auto pointsOf = [&](std::size_t series) {
        return SeriesPolyline(graph().lines()[series].magnitudes, 6, plot, graph().scale());
    };
    const auto x = pointsOf(0), y = pointsOf(1), z = pointsOf(2);
    ASSERT_EQ(x.size(), 6u);
    EXPECT_EQ(x[0], QPoint(plot.left, plot.bottom - 54));
    // The plot is 270 wide and 108 high. Six samples are 270 / 6 = 45 columns apart, so the width
    // is divided by the number of samples, not by the gaps between them. 5000000 of 8000000 is
    // 67.5 rows, cut to 67.
    EXPECT_EQ(x[1], QPoint(plot.left + 45, plot.bottom - 67));
    EXPECT_EQ(x[2].y(), plot.top);
    EXPECT_EQ(y[2].y(), plot.bottom);
    EXPECT_EQ(x[3].y(), plot.bottom - 54);  // NaN
    EXPECT_EQ(y[3].y(), plot.top);          // 1e30
    EXPECT_EQ(z[3].y(), plot.bottom);       // -1e30

    // Following playback.
    panel->ShowCursor(50);
    // The read-outs take the sample as it is: they keep 4.5 and -4.5, although the trace limits
    // the same readings to 4 and -4.
    panel->ShowReadouts(metadata.gsensorSamples[2]);
    EXPECT_EQ(graph().cursorPosition(), 50);
    EXPECT_EQ(graph().readoutValues(), (std::array<float, 3>{4.5f, -4.5f, 2.0f}));
    // The cursor is a percentage held within 0..100: 250 stops at 100 and -3 at 0.
    panel->ShowCursor(250);
    EXPECT_EQ(graph().cursorPosition(), 100);
    panel->ShowCursor(-3);
    EXPECT_EQ(graph().cursorPosition(), 0);

    // Stop: three empty series in their colours, cursor and read-outs at 0.
    panel->ShowCursor(30);
    panel->ResetTrace();
    EXPECT_EQ(graph().cursorPosition(), 0);
    EXPECT_EQ(graph().readoutValues(), (std::array<float, 3>{0, 0, 0}));
    ASSERT_EQ(graph().lines().size(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(graph().lines()[i].lineId, i);
        EXPECT_EQ(graph().lines()[i].colour, SensorDlg::kAxisColours[i]);
        EXPECT_TRUE(graph().lines()[i].magnitudes.empty());
    }

    // A recording without samples: nothing to follow, nothing left of the last trace.
    ASSERT_TRUE(panel->LoadTrace(written));
    // The trace loaded just before gives this call something to clear. An empty span returns false
    // but still replaces the old series with three empty ones.
    EXPECT_FALSE(panel->LoadTrace({}));
    ASSERT_EQ(graph().lines().size(), 3u);
    for (const PushGraphLine& line : graph().lines()) EXPECT_TRUE(line.magnitudes.empty());
}

TEST_F(SensorPanelTest, AClickInThePlotSeeksByItsFraction) {
    Show();
    const Rect plot = graph().plotRect();
    const int middle = (plot.top + plot.bottom) / 2;
    // The expected value is the distance from the left edge in ten-thousandths of the plot's
    // width, rounded down: 135 * 10000 / 270 = 5000, and 269 * 10000 / 270 = 9962. Left and top
    // belong to the plot, right and bottom do not. An empty optional means that no seek may be
    // sent.
    const struct {
        QPoint at;  // in the graph's coordinates
        std::optional<int> fraction;
    } clicks[] = {
        {{plot.left, middle}, 0},                   // left edge: the start
        {{plot.left + 135, middle}, 5000},          // half-way
        {{plot.right - 1, middle}, 9962},           // the last column
        {{plot.right, middle}, std::nullopt},       // the right edge is outside
        {{plot.left - 1, middle}, std::nullopt},    // left of the plot
        {{plot.left, plot.top - 1}, std::nullopt},  // above it
        {{plot.left, plot.bottom}, std::nullopt},   // the bottom edge is outside too
        {{plot.left, plot.top}, 0},
    };
    for (const auto& click : clicks) {
        // Cleared for each click, so that the count of one below belongs to this click alone.
        mainView.received.clear();
        QTest::mouseClick(&graph(), Qt::LeftButton, Qt::NoModifier, click.at);
        const auto seeks = Received(msg::WM_VIEW_GRAPH_SEEK);
        if (!click.fraction) {
            EXPECT_TRUE(seeks.empty()) << click.at.x() << "," << click.at.y();
            continue;
        }
        ASSERT_EQ(seeks.size(), 1u) << click.at.x() << "," << click.at.y();
        EXPECT_EQ(seeks[0].wParam, 0u);
        EXPECT_EQ(seeks[0].lParam, *click.fraction) << click.at.x();
        EXPECT_FALSE(panel->dragging());  // the release ended the press on the panel
    }
    mainView.received.clear();
    // A left click at this point would seek to 0, so the button is the only reason for the
    // silence.
    QTest::mouseClick(&graph(), Qt::RightButton, Qt::NoModifier, QPoint(plot.left, middle));
    EXPECT_TRUE(Received(msg::WM_VIEW_GRAPH_SEEK).empty());
}

TEST_F(SensorPanelTest, OnlyTheCloseCommandHidesThePanel) {
    Show();
    // Sends every command number in the panel's range directly, whether or not a control stands
    // behind it; a stray handler that hides the panel would show up by its number.
    for (int command = SensorDlg::kFirstCommand; command <= SensorDlg::kLastCommand; ++command) {
        if (command == SensorDlg::kClose) continue;
        SendMessage(panel.get(), {msg::WM_COMMAND, MakeWParam(command, 0), 0});
        EXPECT_TRUE(panel->isVisible()) << command;
    }
    QWidget* close = panel->Control(SensorDlg::kClose);
    ASSERT_TRUE(close);
    // A real click on the button, so its own path to the close command is covered as well. The
    // hiding is awaited, since it may need the event loop.
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
    EXPECT_TRUE(test::PumpUntil([&] { return !panel->isVisible(); }));
}

TEST_F(SensorPanelTest, KeysNeitherCloseThePanelNorRepeatThePlayToggle) {
    Show();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Cancel}) {
        // Both halves of the keystroke are sent, because a handler could act on either one.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, key, Qt::NoModifier);
            QApplication::sendEvent(panel.get(), &e);
        }
        // Lets anything the key has queued run before visibility is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel->isVisible()) << key;
    }
    // Nothing may have reached the main view so far. The list is not cleared afterwards, so the
    // final count of one covers the whole test.
    EXPECT_TRUE(mainView.received.empty());

    // Held down: the repeats are swallowed, the one real release toggles.
    QTest::keyPress(panel.get(), Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        // Qt reports a held key as pairs of release and press marked as auto-repeat, which is the
        // last argument here. If the repeats counted, the three pairs and the final release would
        // send four toggles instead of one.
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(panel.get(), &repeatUp);
        QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(panel.get(), &repeatDown);
    }
    QTest::keyRelease(panel.get(), Qt::Key_Space);
    // The result can be ignored: if no toggle arrives in time, the count below fails.
    test::PumpUntil([&] { return !Received(msg::WM_VIEW_TOGGLE_PLAY).empty(); });
    EXPECT_EQ(Received(msg::WM_VIEW_TOGGLE_PLAY).size(), 1u);
    EXPECT_EQ(mainView.received.size(), 1u);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(SensorPanelTest, AltF4OnThePanelClosesTheMainWindow) {
    QWidget frame;
    // The panel is created on a child widget, not on the frame, so Alt+F4 has to find its way from
    // the view to the window around it.
    auto* view = new QWidget(&frame);
    frame.resize(400, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(panel->Create(view));
    Show();
    // Closing the panel in code is only hiding it.
    panel->close();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(frame.isVisible());

    Show();
    QTest::keyClick(panel.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(frame.isVisible());
    // The frame is local and goes at the end of this test, before the fixture's members. If the
    // panel were still its child then, Qt would delete it and the unique_ptr would delete it
    // again.
    panel.reset();  // before the frame that owns it
}

TEST_F(SensorPanelTest, DroppedFilesGoToTheMainView) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "dropped.mp4";
    std::ofstream(file) << "x";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    // The events go straight to the panel, without a real drag. The enter event must be accepted,
    // as Qt would otherwise not deliver the drop.
    QDragEnterEvent enter(QPoint(100, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &drop);
    const auto messages = mainView.Messages();
    // One file makes three messages: a begin, one item and an end, in that order.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].number, msg::WM_VIEW_DROP_BEGIN);
    EXPECT_EQ(messages[1].number, msg::WM_VIEW_DROP_ITEM);
    EXPECT_EQ(messages[2].number, msg::WM_VIEW_DROP_END);
}

// QRect's bottom() and right() are the last row and column inside the area, hence the inclusive
// loops; an empty area counts 0. The area must be in the coordinates of the given image.
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += match(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool Green(QColor c) { return c.green() > 200 && c.red() < 90 && c.blue() < 90; }
bool Red(QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }
bool Blue(QColor c) { return c.blue() > 200 && c.red() < 90 && c.green() < 90; }
// A colour of the axis's hue, however light: its channel well above the others.
bool GreenHue(QColor c) { return c.green() > c.red() + 80 && c.green() > c.blue() + 80; }
bool RedHue(QColor c) { return c.red() > c.green() + 80 && c.red() > c.blue() + 80; }
bool BlueHue(QColor c) { return c.blue() > c.red() + 80 && c.blue() > c.green() + 80; }
bool CursorGrey(QColor c) { return c.red() == 125 && c.green() == 125 && c.blue() == 125; }

// Saved beside the build for a person to look at.
TEST_F(SensorPanelTest, ScreenshotWithATraceLoaded) {
    Show();
    const QRect graphArea = graph().geometry();
    const QRect plot = graph().plotRect().toQRect().translated(graphArea.topLeft());
    const QImage background =
        source->GetImages(SensorDlg::kGraphSkin).at(0).opaque().convertToFormat(QImage::Format_RGB32);

    // No samples: the graph is its background picture and the cursor line at
    // the plot's left edge, nothing else.
    panel->ResetTrace();
    QCoreApplication::processEvents();
    QImage empty = test::Grab(&graph());
    const int cursorAtStart = graph().plotRect().left;
    for (int y = graph().plotRect().top; y <= graph().plotRect().bottom; ++y) {
        EXPECT_TRUE(CursorGrey(empty.pixelColor(cursorAtStart, y))) << y;
        empty.setPixel(cursorAtStart, y, background.pixel(cursorAtStart, y));
    }
    EXPECT_EQ(empty, background.copy(0, 0, empty.width(), empty.height()));

    std::vector<GSensorSample> trace;
    for (int i = 0; i < 1200; ++i) {
        const double t = i / 1200.0;
        trace.push_back(
            {float(0.15 * std::sin(t * 40)), float(-1.0 + 0.6 * std::sin(t * 9)), float(1.0 + 0.3 * std::cos(t * 23))});
    }
    ASSERT_TRUE(panel->LoadTrace(trace));
    panel->ShowCursor(40);
    panel->ShowReadouts(trace[480]);
    QCoreApplication::processEvents();
    const QImage shot = test::Grab(panel.get());
    const std::filesystem::path folder = LKV_TEST_ARTEFACTS;
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "sensor-panel.png").string();
    EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;

    // The three traces, X round the middle line, Y below it, Z above it.
    const int middle = plot.top() + plot.height() / 2;
    EXPECT_GT(CountPixels(shot, QRect(plot.left(), middle - 12, plot.width(), 24), Green), 200);
    EXPECT_GT(CountPixels(shot, QRect(plot.left(), middle + 8, plot.width(), plot.bottom() - middle - 8), Red), 200);
    EXPECT_GT(CountPixels(shot, QRect(plot.left(), plot.top(), plot.width(), middle - plot.top() - 4), Blue), 200);
    EXPECT_EQ(CountPixels(shot, QRect(plot.left(), middle + 8, plot.width(), 40), Blue), 0);

    // The cursor at 40 % of the plot's width.
    const int cursorX = plot.left() + plot.width() * 40 / 100;
    EXPECT_GT(CountPixels(shot, QRect(cursorX, plot.top(), 1, plot.height()), CursorGrey), plot.height() / 2);

    // The read-outs below the graph, each in its axis's hue and readable on
    // the panel's face: the text's strongest pixel stands out from it as
    // ordinary text must (a pure blue on the dark face does not).
    const std::array<bool (*)(QColor), 3> hues = {GreenHue, RedHue, BlueHue};
    const QImage face = source->GetImages(SensorDlg::kPanelSkin).at(0).opaque();
    for (std::size_t i = 0; i < 3; ++i) {
        const QRect r = graph().readoutRects()[i].toQRect();
        EXPECT_GT(CountPixels(shot, r, hues[i]), 15) << i;
        EXPECT_EQ(CountPixels(shot, r, hues[(i + 1) % 3]), 0) << i;
        const QColor under = face.pixelColor(r.topLeft());
        double strongest = 1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                strongest = std::max(strongest, ContrastRatio(shot.pixelColor(x, y), under));
        EXPECT_GE(strongest, kReadoutContrast) << "read-out " << i;
    }
}

}  // namespace
}  // namespace lkv
