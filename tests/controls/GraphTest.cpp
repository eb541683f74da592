// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPainter>

#include <gtest/gtest.h>

#include "panels/graph/C2DPushGraph.h"
#include "panels/graph/ReadoutText.h"
#include "platform/messages/MainViewHandle.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using test::Grab;

// The scale is given as top, bottom and an offset. A value is first limited to the range and then
// stored as its distance from the bottom plus the offset: with {100, -100, 7}, 50 becomes 50 + 100
// + 7 = 157.
TEST(PushGraphPlotTest, PushesAreClampedIntoThePeekRange) {
    const PlotScale sensor{8000000, 0, 0};
    EXPECT_EQ(sensor.Stored(9000000), 8000000);
    EXPECT_EQ(sensor.Stored(-5), 0);
    EXPECT_EQ(sensor.Stored(1234), 1234);
    const PlotScale shifted{100, -100, 7};
    EXPECT_EQ(shifted.Stored(-100), 7);
    EXPECT_EQ(shifted.Stored(50), 157);
}

TEST(PushGraphPlotTest, YIsComputedWithoutOverflowAndWithoutAnEmptyRange) {
    const Rect tall{0, 0, 600, 1000};
    EXPECT_EQ((PlotScale{8000000, 0, 0}).Y(tall, 8000000), 0);  // 8e6 x 1000 exceeds 32 bits
    EXPECT_EQ((PlotScale{8000000, 0, 0}).Y(tall, 4000000), 500);
    // Top equals bottom here, so there is no range to divide by. The result is the lower edge of
    // the rectangle, 1000, whatever the value.
    EXPECT_EQ((PlotScale{5, 5, 0}).Y(tall, 3), 1000);
}

// The arguments are the series, an index and a fallback. An index past the end gives the last
// value, so index 10 of {1, 2, 3} gives 3, and the fallback counts only when the series is empty.
TEST(PushGraphPlotTest, ShorterSeriesArePaddedWithTheirLastValue) {
    EXPECT_EQ(PaddedValue({}, 3, 9), 9);
    EXPECT_EQ(PaddedValue({1, 2, 3}, 1, 0), 2);
    EXPECT_EQ(PaddedValue({1, 2, 3}, 10, 0), 3);
}

TEST(PushGraphPlotTest, AtMostOnePointPerPixelColumn) {
    const Rect plot{10, 5, 610, 105};
    const PlotScale scale{1000, 0, 0};
    std::vector<int> values(100000);
    // A sawtooth from 0 to 999 makes the height of a point tell which sample was picked for its
    // column.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i % 1000);
    const auto points = SeriesPolyline(values, values.size(), plot, scale);
    ASSERT_EQ(points.size(), 600u);  // the move point plus columns 1 ... 599
    EXPECT_EQ(points[0], QPoint(10, 105));
    // By hand: column x first takes value j = ceil(x * 100000 / 600), which
    // is j mod 1000; with H = 100 and R = 1000, y = 105 - trunc(100 * value / 1000).
    struct Column {
        // This x counts from the plot's left edge at 10, so it is also the index into `points`, as
        // the loop below uses it.
        int x;
        int y;
    } columns[] = {
        {1, 89},     // j 167, value 167
        {2, 72},     // j 334, value 334
        {3, 55},     // j 500, value 500
        {6, 105},    // j 1000, value 0
        {7, 89},     // j 1167, value 167
        {300, 105},  // j 50000, value 0
        {599, 22},   // j 99834, value 834
    };
    for (const Column& c : columns) EXPECT_EQ(points[static_cast<std::size_t>(c.x)], QPoint(10 + c.x, c.y)) << c.x;
    // Neighbouring points are exactly one column apart, so no column is skipped or used twice.
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_EQ(points[i].x(), points[i - 1].x() + 1);
    // Fewer values than columns: one point per value.
    const auto few = SeriesPolyline({0, 500, 1000, 250}, 4, plot, scale);
    ASSERT_EQ(few.size(), 4u);
    // Four values over 600 pixels stand 150 apart. Value 1 is at 10 + 150 = 160 and 105 - 50 = 55,
    // value 3 at 10 + 450 = 460 and 105 - 25 = 80.
    EXPECT_EQ(few[1], QPoint(160, 55));
    EXPECT_EQ(few[3], QPoint(460, 80));
    EXPECT_TRUE(SeriesPolyline({}, 0, plot, scale).empty());
}

// The fraction is in ten-thousandths of the plot's width: (220 - 20) * 10000 / 400 = 5000. The
// last column inside, 419, gives 9975, so a click within the plot does not reach 10000. A
// rectangle without width gives 0 instead of a division by zero.
TEST(PushGraphPlotTest, SeekFractionOfTheExample) {
    const Rect plot{20, 0, 420, 50};
    EXPECT_EQ(SeekFraction(20, plot), 0);
    EXPECT_EQ(SeekFraction(220, plot), 5000);
    EXPECT_EQ(SeekFraction(419, plot), 9975);
    EXPECT_EQ(SeekFraction(5, Rect{}), 0);
}

class GraphTest : public test::WithApp, public ::testing::Test {
  protected:
    void SetUp() override {
        graph.resize(300, 120);
        // The plot is 100 pixels high and the peek top is 100, so a value v lies at row 110 - v.
        // The expected rows in the tests below rest on this.
        graph.SetPlotRect({0, 10, 300, 110});
        graph.SetPeekTop(100);
        graph.SetReadoutRects({0, 0, 60, 15}, {100, 0, 160, 15}, {200, 0, 260, 15});
        graph.show();
    }
    // The handle outlives a single test, while the recorder it is set to is local to a test body.
    // Clearing it keeps the next test from sending to a widget that is gone.
    void TearDown() override { SetMainViewHandle(nullptr); }
    // Text and lines may be drawn with softened edges, so each channel may be off by up to 39.
    static bool Near(QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 &&
               std::abs(qBlue(a) - b.blue()) < 40;
    }

    C2DPushGraph graph;
};

TEST_F(GraphTest, EmptyGraphPaintsBackgroundCursorAndReadouts) {
    // Position 50 puts the cursor at column 150 of the 300 pixel plot. It is one pixel wide, which
    // is why column 151 is black again.
    graph.SetCursorPosition(50);
    graph.SetReadoutValues(1.5f, -2.25f, 3.0f);
    EXPECT_EQ(graph.cursorPosition(), 50);
    EXPECT_EQ(graph.readoutValues()[1], -2.25f);
    graph.Redraw();
    const QImage shot = Grab(&graph);
    EXPECT_EQ(shot.pixel(20, 60), 0xFF000000u);
    EXPECT_EQ(shot.pixel(150, 60), qRgb(125, 125, 125));
    EXPECT_EQ(shot.pixel(151, 60), 0xFF000000u);
    // Counts the pixels of a colour in rows 0 to 14 between two columns. Black is ruled out so
    // that the background can't count for a dark colour. The checks ask for more than 10 pixels,
    // not an exact number, because the glyph shapes depend on the font.
    auto count = [&](QColor c, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = x0; x < x1; ++x) n += Near(shot.pixel(x, y), c) && shot.pixel(x, y) != 0xFF000000u;
        return n;
    };
    EXPECT_GT(count(QColor(0, 255, 0), 0, 60), 10);
    EXPECT_GT(count(QColor(255, 0, 0), 100, 160), 10);
    // Pure blue is too dark to read on black: Z shows in its readable blue.
    const QColor readableBlue = ReadoutColour(QColor(0, 0, 255), Qt::black);
    EXPECT_NE(readableBlue, QColor(0, 0, 255));
    EXPECT_GT(count(readableBlue, 200, 260), 10);
    EXPECT_EQ(count(QColor(0, 0, 255), 200, 260), 0);
    EXPECT_EQ(count(QColor(0, 255, 0), 100, 300), 0);
}

TEST_F(GraphTest, SeriesAreDrawnInTheirColoursAndAShorterOneEndsFlat) {
    graph.AddLine(1, MakeColorRef(0, 255, 0));
    graph.AddLine(2, MakeColorRef(255, 0, 0));
    for (int i = 0; i < 10; ++i) graph.PushValue(10, 1);  // y = 100
    // Ten values make steps of 30 pixels, so the second series has values of its own only up to x
    // 120. At x 270, the tenth point, it must still be at its last value, row 110 - 80 = 30.
    for (int i = 0; i < 5; ++i) graph.PushValue(80, 2);   // y = 30, then padded
    EXPECT_FALSE(graph.PushValue(5, 9));
    graph.SetCursorPosition(0);
    graph.Redraw();
    const QImage shot = Grab(&graph);
    EXPECT_TRUE(Near(shot.pixel(200, 100), QColor(0, 255, 0)));
    EXPECT_TRUE(Near(shot.pixel(270, 30), QColor(255, 0, 0)));  // the padded right part
    EXPECT_EQ(shot.pixel(270, 60), 0xFF000000u);
    EXPECT_EQ(graph.lines()[1].magnitudes.size(), 5u);  // padding never stores values
}

TEST_F(GraphTest, EventMarksCrossThePlotAtTheirShareOfItsWidth) {
    graph.SetCursorPosition(0);
    // Marks are shares of the plot's width: 0.25 * 300 = 75 and 0.9 * 300 = 270. The cursor is set
    // to 0 beforehand to keep it off the probed columns.
    graph.SetMarks({0.25, 0.9}, QColor(255, 59, 48));
    graph.Redraw();
    const QImage shot = Grab(&graph);
    const auto marked = [&](int x) {
        int n = 0;
        for (int y = 10; y < 110; ++y) n += Near(shot.pixel(x, y), QColor(255, 59, 48));
        return n;
    };
    EXPECT_GT(marked(75), 30);   // dashed: about half of the plot's height
    EXPECT_GT(marked(270), 30);
    EXPECT_EQ(marked(150), 0);
    graph.SetMarks({}, QColor(255, 59, 48));
    graph.Redraw();
    EXPECT_EQ(Grab(&graph).pixel(75, 60), 0xFF000000u);
}

// An id may be added more than once and each AddLine makes a series of its own. A push goes to the
// newest series of the id, while RemoveLine takes them all.
TEST_F(GraphTest, RemoveLineDropsEverySeriesOfThatId) {
    graph.AddLine(1, 0x0000FF);
    graph.AddLine(2, 0x00FF00);
    graph.AddLine(1, 0xFF0000);
    EXPECT_TRUE(graph.PushValue(42, 1));
    EXPECT_EQ(graph.lines()[2].magnitudes.size(), 1u);  // the last-added id wins
    EXPECT_TRUE(graph.lines()[0].magnitudes.empty());
    graph.RemoveLine(1);
    ASSERT_EQ(graph.lines().size(), 1u);
    EXPECT_EQ(graph.lines()[0].lineId, 2u);
}

TEST_F(GraphTest, ClickInThePlotSendsTheSeekFraction) {
    test::MessageRecorder view;
    test::Press(&graph, {150, 50});
    EXPECT_TRUE(view.messages.empty());  // no main view yet: nothing sent
    SetMainViewHandle(&view);
    test::Press(&graph, {0, 50});
    test::Press(&graph, {150, 50});
    // The presses from here on must send nothing. The plot covers rows 10 to 109, so 5 is above it
    // and 110 just below, and the right button does not seek. Of the five presses only the first
    // two arrive.
    test::Press(&graph, {150, 5});    // above the plot
    test::Press(&graph, {299, 110});  // bottom edge is outside
    test::Press(&graph, {75, 50}, Qt::RightButton);
    const auto seeks = view.Of(msg::WM_VIEW_GRAPH_SEEK);
    ASSERT_EQ(seeks.size(), 2u);  // sent: already handled
    EXPECT_EQ(seeks[0].lParam, 0);
    EXPECT_EQ(seeks[1].lParam, 5000);
    EXPECT_EQ(seeks[1].wParam, 0u);
}

TEST_F(GraphTest, BackgroundPictureReplacesTheFill) {
    graph.SetBackground(test::Solid(300, 120, 0xFF203040));
    graph.Redraw();
    EXPECT_EQ(Grab(&graph).pixel(20, 60), 0xFF203040u);
}

TEST_F(GraphTest, TakesThePlaceOfAPlaceholder) {
    QWidget panel;
    auto* placeholder = new QWidget(&panel);
    placeholder->setObjectName(QStringLiteral("graph"));
    placeholder->setGeometry(12, 34, 200, 80);
    // The graph starts without a parent. After the call it is a child of `panel`, which deletes it
    // at the end of the test.
    auto* g = new C2DPushGraph;
    ASSERT_TRUE(g->CreateFromPlaceholder(placeholder));
    EXPECT_EQ(g->parentWidget(), &panel);
    EXPECT_EQ(g->geometry(), QRect(12, 34, 200, 80));
    // One child means that the placeholder is already gone when the call returns, not merely
    // hidden.
    EXPECT_EQ(panel.findChildren<QWidget*>().size(), 1);
    EXPECT_FALSE(C2DPushGraph().CreateFromPlaceholder(nullptr));
}

}  // namespace
}  // namespace lkv
